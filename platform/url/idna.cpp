#include "platform/url/idna.h"

#include <idn2.h>

#include <cstdint>
#include <memory>

namespace platform::url::detail {
namespace {

bool is_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

// Length of the label separator at text[i]: '.' or one of the three that UTS #46 maps to it
// (U+3002, U+FF0E, U+FF61); 0 when there is none.
std::size_t separator_length(std::string_view text, std::size_t i) {
  if (text[i] == '.') return 1;
  const std::string_view rest = text.substr(i, 3);
  if (rest == "\xE3\x80\x82" || rest == "\xEF\xBC\x8E" || rest == "\xEF\xBD\xA1") return 3;
  return 0;
}

struct Idn2Free {
  void operator()(std::uint8_t* p) const { idn2_free(p); }
};

// UTS #46 processing of one label (or of text that the mapping may split into labels) by
// libidn2: the mapping table, NFC, non-transitional deviations, the punycode checks,
// CheckJoiners (CONTEXTJ) and CheckBidi, without STD3 rules. Where libidn2 differs from the
// URL Standard's settings: it also checks hyphen positions, limits an A-label to 63 bytes, and
// refuses code points that IDNA2008 disallows although UTS #46 keeps them (symbols such as
// U+2603). ASCII labels are therefore not given to it, except "xn--" labels for their checks.
bool run_libidn2(std::string_view label, std::string* out) {
  const std::string text(label);
  std::uint8_t* raw = nullptr;
  const int rc = idn2_lookup_u8(reinterpret_cast<const std::uint8_t*>(text.c_str()), &raw,
                                IDN2_NONTRANSITIONAL);
  std::unique_ptr<std::uint8_t, Idn2Free> result(raw);
  if (rc != IDN2_OK || !result) return false;
  if (out) *out += reinterpret_cast<const char*>(result.get());
  return true;
}

// An ASCII label maps to itself lower-cased; an "xn--" label must also be valid punycode of
// a valid label.
bool ascii_label_to_ascii(std::string_view label, std::string& out) {
  const std::size_t begin = out.size();
  out += label;
  for (std::size_t i = begin; i < out.size(); ++i) out[i] = ascii_lower(out[i]);
  const std::string_view lower = std::string_view(out).substr(begin);
  return !lower.starts_with("xn--") || run_libidn2(lower, nullptr);
}

}  // namespace

bool domain_to_ascii(std::string_view domain, std::string& out) {
  // A NUL would end the C string early; it is a forbidden domain code point in any case.
  if (domain.find('\0') != std::string_view::npos) return false;
  if (is_ascii(domain)) {
    // Common case: only "xn--" labels, if any, need more than lower-casing.
    const std::size_t begin = out.size();
    out += domain;
    for (std::size_t i = begin; i < out.size(); ++i) out[i] = ascii_lower(out[i]);
    std::string_view lower = std::string_view(out).substr(begin);
    while (true) {
      const std::size_t dot = lower.find('.');
      const std::string_view label = lower.substr(0, dot);
      if (label.starts_with("xn--") && !run_libidn2(label, nullptr)) return false;
      if (dot == std::string_view::npos) return true;
      lower.remove_prefix(dot + 1);
    }
  }
  // Labels are processed one at a time: mapping and normalisation never cross a separator,
  // and libidn2's bidi check does not look across labels either.
  std::size_t label_begin = 0;
  std::size_t i = 0;
  while (true) {
    const std::size_t sep = i < domain.size() ? separator_length(domain, i) : 0;
    if (i < domain.size() && sep == 0) {
      ++i;
      continue;
    }
    const std::string_view label = domain.substr(label_begin, i - label_begin);
    const bool ok = is_ascii(label) ? ascii_label_to_ascii(label, out) : run_libidn2(label, &out);
    if (!ok) return false;
    if (i >= domain.size()) return true;
    out.push_back('.');
    i += sep;
    label_begin = i;
  }
}

}  // namespace platform::url::detail
