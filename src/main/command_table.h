// The page commands the program handles, as data: one row per command name.
#pragma once

#include <span>
#include <string_view>

#include "platform/shell/invoke.h"

namespace orvane {

enum class Runs {
  inline_on_main_thread,  // answered before the handler returns
  task,                   // a detached task of the async run time answers when it ends
};

// Reads the command's arguments in order, runs the command and answers exactly once
// through request.responder (or hands the responder on to something that will).
using CommandBody = void (*)(platform::shell::InvokeRequest& request);

struct CommandRow {
  std::string_view name;  // compared byte for byte
  Runs runs;
  CommandBody body;
};

// The rows of the program's commands. A name without a row is declined.
std::span<const CommandRow> command_table();

}  // namespace orvane
