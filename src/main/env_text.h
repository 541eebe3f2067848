// Environment variables read as Unicode text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The value of the variable `name`, or nothing when it is unset or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

// True when the bytes are well-formed UTF-8 without NUL bytes.
bool is_utf8(std::string_view bytes);

// `text` (UTF-8) without the characters of Unicode's White_Space property at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace orvane
