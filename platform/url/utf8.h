// UTF-8 checks for byte strings that are read as text.
#pragma once

#include <string>
#include <string_view>

namespace platform::url::detail {

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid_utf8(std::string_view bytes);

// The bytes decoded as UTF-8 and encoded again: every maximal ill-formed subsequence becomes
// one U+FFFD, as the Encoding Standard's UTF-8 decoder does.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace platform::url::detail
