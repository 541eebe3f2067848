#include <array>

#include "platform/shell/bridge/module.h"

namespace platform::shell::bridge {
namespace {

// No channels exist in this shell; the command is there so the check's pass-through of
// it ends in a clear answer.
InvokeAnswer channel_fetch(const ModuleCall&) {
  return std::unexpected(std::string("no such channel"));
}

constexpr std::array<ModuleCommand, 1> kChannelCommands{{{"fetch", &channel_fetch}}};

}  // namespace

std::span<const Module> builtin_modules() {
  // Modules whose commands are not built yet have empty tables: their commands answer
  // "Command <name> not found".
  static const std::array<Module, 9> modules{{
      {"__channel__", kChannelCommands},
      {"app", app_module_commands()},
      {"event", event_module_commands()},
      {"image", {}},
      {"menu", {}},
      {"path", path_module_commands()},
      {"resources", {}},
      {"webview", webview_module_commands()},
      {"window", window_module_commands()},
  }};
  return modules;
}

}  // namespace platform::shell::bridge
