/*
 * Copies the input from front to back, asking at each position for the length of a well-formed
 * sequence and appending either that sequence or one replacement character.
 */
#include "platform/url/utf8.h"

#include <cstddef>

namespace platform::url::detail {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Length of the well-formed sequence at bytes[i], or 0 when the bytes there are ill-formed;
// `consumed` is then the length of the maximal ill-formed subsequence (at least 1).
std::size_t sequence_length(std::string_view bytes, std::size_t i, std::size_t& consumed) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  consumed = 1;
  if (lead < 0x80) return 1;
  std::size_t needed = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    // The narrowed range applies to the second byte only and shuts out overlong forms, surrogates
    // and code points above U+10FFFF: in E0 80 80 the first 80 is below A0.
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= needed; ++k) {
    if (i + k >= bytes.size()) return 0;
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if (b < lower || b > upper) return 0;
    lower = 0x80;
    upper = 0xBF;
    // Counts accepted bytes only, so the byte that broke the sequence is read again as a lead: E2
    // 82 41 gives one replacement, then "A".
    consumed = k + 1;
  }
  return needed + 1;
}

}  // namespace

std::string replace_invalid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t consumed = 0;
    const std::size_t n = sequence_length(bytes, i, consumed);
    if (n == 0) {
      out += replacement_character;
      i += consumed;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace platform::url::detail
