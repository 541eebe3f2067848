// Which way the process runs: the window shell, or one of the command-line sign-in modes.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kSigninStateFlag = "--vemra-signin-state";
inline constexpr std::string_view kSignoutFlag = "--vemra-signout";

enum class StartMode { shell, signin_state, signout };

// Looks at every item of the command line, the program name included. A flag counts only as
// a whole item, byte for byte; the state mode wins when both are there. Items are compared
// as bytes, so items that are not valid UTF-8 simply do not match.
StartMode scan_mode(std::span<const std::string> items);

}  // namespace orvane
