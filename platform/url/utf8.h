// Ill-formed UTF-8 replaced as the Encoding Standard's decoder does.
#pragma once

#include <string>
#include <string_view>

namespace platform::url::detail {

// The bytes decoded as UTF-8 and encoded again: every maximal ill-formed subsequence becomes
// one U+FFFD, as the Encoding Standard's UTF-8 decoder does.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace platform::url::detail
