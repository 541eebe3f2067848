// The private scheme that carries page commands: vemra-ipc://localhost/<command>.
#pragma once

#include <string>
#include <string_view>

#include "platform/shell/app.h"
#include "platform/shell/invoke.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace platform::shell::bridge {

inline constexpr std::string_view kIpcScheme = "vemra-ipc";
inline constexpr const char* kInvokeKeyHeader = "Vemra-Invoke-Key";

// Main thread, once, before the first web view: registers the scheme as secure and
// CORS-enabled. Every call with the process's invoke key is checked against the
// application's permissions and dispatched to the built-in modules or `handler`.
void register_ipc_scheme(WebKitWebContext* context, const AppHandle& app, InvokeHandler handler);

// The command of a request path "/<percent-encoded command>". Invalid escapes stay as they are.
std::string command_from_path(std::string_view path);

}  // namespace platform::shell::bridge
