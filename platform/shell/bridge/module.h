// The shell's built-in modules: the commands reached by keys "plugin:<module>|<command>".
#pragma once

#include <span>
#include <string_view>

#include "platform/shell/app.h"
#include "platform/shell/invoke.h"
#include "platform/shell/window.h"

namespace platform::shell::bridge {

// One admitted module command; everything is borrowed for the duration of the call.
struct ModuleCall {
  std::string_view command;  // the module's command name
  const InvokeBody& payload;
  const WindowHandle& window;  // window of the calling web view
  const AppHandle& app;
};

// Runs on the main thread and answers before returning.
using ModuleCommandFn = InvokeAnswer (*)(const ModuleCall& call);

struct ModuleCommand {
  std::string_view name;
  ModuleCommandFn run;
};

struct Module {
  std::string_view name;
  std::span<const ModuleCommand> commands;
};

// The registered modules: app, event, image, menu, path, resources, webview, window, and
// the channel-data module "__channel__". There is no tray module.
std::span<const Module> builtin_modules();

// Commands of each module, defined in their own files.
std::span<const ModuleCommand> app_module_commands();
std::span<const ModuleCommand> event_module_commands();
std::span<const ModuleCommand> path_module_commands();
std::span<const ModuleCommand> webview_module_commands();
std::span<const ModuleCommand> window_module_commands();

}  // namespace platform::shell::bridge
