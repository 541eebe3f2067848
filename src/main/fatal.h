// Stopping start-up.
#pragma once

#include <string_view>

namespace orvane {

inline constexpr int kFatalExitStatus = 101;

// Writes `message` and a line feed to standard error and exits with status 101.
[[noreturn]] void fatal(std::string_view message);

}  // namespace orvane
