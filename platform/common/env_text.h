// Environment variables read as Unicode text.
#pragma once

#include <optional>
#include <string>

namespace platform::common {

// The value of the variable `name`, or nothing when it is unset or not valid UTF-8.
std::optional<std::string> env_text(const char* name);

}  // namespace platform::common
