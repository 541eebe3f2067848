// The app module: what the application is, and listeners for application events.
#include <array>

#include "platform/shell/bridge/event_listeners.h"
#include "platform/shell/bridge/module.h"
#include "platform/shell/command_args.h"

namespace platform::shell::bridge {
namespace {

// Version of the window shell itself.
constexpr const char* kShellVersion = "1.0.0";

InvokeAnswer name(const ModuleCall& call) { return call.app.context().package.name; }

InvokeAnswer version(const ModuleCall& call) {
  return call.app.context().package.version.to_string();
}

InvokeAnswer identifier(const ModuleCall& call) { return call.app.context().config.identifier; }

InvokeAnswer shell_version(const ModuleCall&) { return kShellVersion; }

// The shell cannot tell how it was installed (deb, rpm or a plain copy).
InvokeAnswer bundle_type(const ModuleCall&) { return nullptr; }

InvokeAnswer supports_multiple_windows(const ModuleCall&) { return true; }

// Application events (such as a system back button) do not occur on this system; the
// listeners are kept so that registering and removing them works as pages expect.
InvokeAnswer register_listener(const ModuleCall& call) {
  ArgResult<std::string> event = read_string_arg(call.command, call.payload, "event");
  if (!event) return std::unexpected(event.error());
  ArgResult<std::int64_t> handler = read_integer_arg(call.command, call.payload, "handler");
  if (!handler) return std::unexpected(handler.error());
  return add_listener(call, ListenerKind::App, *event, *handler);
}

InvokeAnswer remove_listener(const ModuleCall& call) {
  ArgResult<std::string> event = read_string_arg(call.command, call.payload, "event");
  if (!event) return std::unexpected(event.error());
  ArgResult<std::int64_t> handler = read_integer_arg(call.command, call.payload, "handler");
  if (!handler) return std::unexpected(handler.error());
  return remove_listener(call, ListenerKind::App, *event, *handler);
}

constexpr std::array<ModuleCommand, 8> kCommands{{
    {"bundle_type", &bundle_type},
    {"identifier", &identifier},
    {"name", &name},
    {"register_listener", &register_listener},
    {"remove_listener", &remove_listener},
    {"shell_version", &shell_version},
    {"supports_multiple_windows", &supports_multiple_windows},
    {"version", &version},
}};

}  // namespace

std::span<const ModuleCommand> app_module_commands() { return kCommands; }

}  // namespace platform::shell::bridge
