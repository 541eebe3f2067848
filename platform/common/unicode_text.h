// Byte strings read as Unicode text: UTF-8 validity and white-space trimming.
#pragma once

#include <string_view>

namespace platform::common {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
// NUL is a character like any other: text read from C strings cannot hold one, and byte
// strings that may (URL input, stored secrets) treat it after validation.
bool is_valid_utf8(std::string_view bytes);

// Drops characters with the Unicode White_Space property from both ends. Trimming stops at
// the first character that is not white space or not well-formed UTF-8.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace platform::common
