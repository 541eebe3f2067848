// Entry point of page commands: picks the command's row by name and runs its body.
#pragma once

#include <span>
#include <string_view>

#include "platform/shell/invoke.h"
#include "src/main/command_table.h"

namespace orvane {

// The shell's InvokeHandler: dispatch_command over command_table().
bool invoke_handler(platform::shell::InvokeRequest& request);

// The row named exactly `name`, or null.
const CommandRow* find_command(std::span<const CommandRow> table, std::string_view name);

// Called on the main thread. Runs the row named request.command, moving the request out:
// inline rows answer before this returns, task rows start a detached task of the async
// run time that answers when it ends. False, leaving the request untouched, when no row
// has that name.
bool dispatch_command(std::span<const CommandRow> table, platform::shell::InvokeRequest& request);

}  // namespace orvane
