#include "platform/url/idna.h"

#include <unicode/uidna.h>

#include <cstdint>
#include <limits>

namespace platform::url::detail {
namespace {

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

bool is_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// True when a label of the lower-cased ASCII domain starts with "xn--".
bool has_ace_label(std::string_view lower) {
  for (std::size_t at = lower.find("xn--"); at != std::string_view::npos;
       at = lower.find("xn--", at + 1)) {
    if (at == 0 || lower[at - 1] == '.') return true;
  }
  return false;
}

// One UTS #46 converter for the process: CheckBidi, CheckJoiners, non-transitional, no STD3
// rules. ICU's converter is immutable and may be used from several threads at once.
const UIDNA* url_converter() {
  static const UIDNA* const converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* idna = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    return U_SUCCESS(status) ? idna : nullptr;
  }();
  return converter;
}

// ICU always reports hyphen positions and DNS lengths; CheckHyphens and VerifyDnsLength are
// off for URLs, so those errors do not fail a domain.
constexpr std::uint32_t ignored_errors =
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

// Unicode ToASCII of the whole domain (the bidi rule looks at every label once one is
// right-to-left), appended to `out`.
bool run_uts46(std::string_view domain, std::string& out) {
  const UIDNA* idna = url_converter();
  if (!idna || domain.size() > std::size_t(std::numeric_limits<int32_t>::max() / 4)) return false;
  const std::size_t begin = out.size();
  std::size_t capacity = domain.size() + domain.size() / 2 + 16;
  for (int attempt = 0; attempt < 2; ++attempt) {
    out.resize(begin + capacity);
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), int32_t(domain.size()), out.data() + begin,
                               int32_t(capacity), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      capacity = std::size_t(length);
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0) return false;
    out.resize(begin + std::size_t(length));
    return true;
  }
  return false;
}

}  // namespace

bool domain_to_ascii(std::string_view domain, std::string& out) {
  if (is_ascii(domain)) {
    // ASCII fast path: lower-casing is the whole mapping unless an "xn--" label needs its
    // Punycode, validity and bidi checks.
    const std::size_t begin = out.size();
    out += domain;
    for (std::size_t i = begin; i < out.size(); ++i) out[i] = ascii_lower(out[i]);
    const std::string_view lower = std::string_view(out).substr(begin);
    if (!has_ace_label(lower)) return true;
    const std::string copy(lower);
    out.resize(begin);
    return run_uts46(copy, out);
  }
  return run_uts46(domain, out);
}

}  // namespace platform::url::detail
