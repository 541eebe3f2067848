// Dispatch of an admitted page command to a built-in module or the command handler.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/shell/bridge/module.h"
#include "platform/shell/invoke.h"

namespace platform::shell::bridge {

// "plugin <module> not found", "Command <name> not found".
std::string module_not_found(std::string_view module);
std::string command_not_found(std::string_view name);

// Main thread. A key beginning "plugin:" runs the named module's command and answers;
// any other key goes to `handler` (which may be empty), and a declined one is answered
// "Command <key> not found". Either way the request is answered exactly once.
void dispatch_command(InvokeRequest& request, std::span<const Module> modules,
                      const InvokeHandler& handler);

}  // namespace platform::shell::bridge
