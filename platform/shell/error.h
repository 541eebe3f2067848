// Errors of the window shell, as texts that may reach a page.
#pragma once

#include <expected>
#include <string>

namespace platform::shell {

struct ShellError {
  std::string message;
};

template <class T>
using Result = std::expected<T, ShellError>;

inline std::unexpected<ShellError> shell_error(std::string message) {
  return std::unexpected(ShellError{std::move(message)});
}

// Text of the error given when a request cannot reach the main thread any more.
inline constexpr const char* kEventLoopClosed = "the event loop is closed";
// Text of the error given for a request to a window that has been destroyed.
inline constexpr const char* kWindowGone = "the window no longer exists";
// Text of the error given on the main thread for a window whose creation is still queued.
inline constexpr const char* kWindowNotCreated = "the window is not created yet";

}  // namespace platform::shell
