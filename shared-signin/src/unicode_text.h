// Byte-level text helpers: UTF-8 validity and Unicode white-space trimming.
#pragma once

#include <string_view>

namespace signin {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool utf8_valid(std::string_view bytes);

// Drops characters with the Unicode White_Space property from both ends. Trimming stops at
// the first character that is not white space or not well-formed UTF-8.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace signin
