// vemra_window_ctl: the calling window changes itself.
#pragma once

#include <optional>
#include <string_view>

#include "platform/shell/invoke.h"

namespace orvane {

enum class WindowCtlOp { size, close, front, framed, frameless, maximize, fullscreen };

inline constexpr std::string_view kUnknownWindowCtlOp = "vemra_window_ctl: unknown op";

// The operation named exactly `name` (case matters, nothing trimmed), or none.
std::optional<WindowCtlOp> window_ctl_op(std::string_view name);

// Task. Arguments: the calling window, `op` (text), `width` and `height` (optional numbers,
// read and checked whatever the operation). Queues the operation's window requests in order;
// answers null, or the error of the request that decides the operation.
void vemra_window_ctl(platform::shell::InvokeRequest& request);

}  // namespace orvane
