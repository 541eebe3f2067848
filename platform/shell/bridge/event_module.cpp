// The event module: page listeners and events sent by pages.
#include <array>

#include "platform/shell/bridge/emit_event.h"
#include "platform/shell/bridge/event_listeners.h"
#include "platform/shell/bridge/module.h"
#include "platform/shell/command_args.h"

namespace platform::shell::bridge {
namespace {

// Arguments are read in turn and the first bad one is answered as the error. The handler number
// comes back as the answer and serves as the id for unlisten.
InvokeAnswer listen(const ModuleCall& call) {
  ArgResult<std::string> event = read_string_arg(call.command, call.payload, "event");
  if (!event) return std::unexpected(event.error());
  ArgResult<std::int64_t> handler = read_integer_arg(call.command, call.payload, "handler");
  if (!handler) return std::unexpected(handler.error());
  return add_listener(call, ListenerKind::Event, *event, *handler);
}

InvokeAnswer unlisten(const ModuleCall& call) {
  ArgResult<std::string> event = read_string_arg(call.command, call.payload, "event");
  if (!event) return std::unexpected(event.error());
  // This is the number that listen took as "handler"; an entry is removed only if event and id
  // both match.
  ArgResult<std::int64_t> id = read_integer_arg(call.command, call.payload, "eventId");
  if (!id) return std::unexpected(id.error());
  return remove_listener(call, ListenerKind::Event, *event, *id);
}

// The payload member, null when absent.
ArgResult<nlohmann::json> read_payload(const ModuleCall& call) {
  ArgResult<const nlohmann::json*> payload = read_member(call.command, call.payload, "payload");
  if (!payload) return std::unexpected(payload.error());
  // The outer result tells of a read failure; the pointer inside it is null when the member is
  // absent.
  return *payload ? **payload : nlohmann::json();
}

// Turns success, which has no value, into a null answer.
InvokeAnswer answer_of(Result<void> sent) {
  if (!sent) return std::unexpected(sent.error().message);
  return nullptr;
}

InvokeAnswer emit(const ModuleCall& call) {
  ArgResult<std::string> event = read_string_arg(call.command, call.payload, "event");
  if (!event) return std::unexpected(event.error());
  ArgResult<nlohmann::json> payload = read_payload(call);
  if (!payload) return std::unexpected(payload.error());
  // The sending page gets the event too if it listens, as no window is left out.
  return answer_of(emit_event(call.app, *event, *payload));
}

// The target is a window label, or an object with a `label`, or {"kind":"Any"} for all.
ArgResult<std::optional<std::string>> read_target(const ModuleCall& call) {
  ArgResult<const nlohmann::json*> member =
      read_required_member(call.command, call.payload, "target");
  if (!member) return std::unexpected(member.error());
  const nlohmann::json& target = **member;
  if (target.is_string()) return std::optional<std::string>(target.get<std::string>());
  if (target.is_object()) {
    // A string label decides, whatever the kind: {"kind":"Window","label":"main"} gives "main".
    auto label = target.find("label");
    if (label != target.end() && label->is_string()) {
      return std::optional<std::string>(label->get<std::string>());
    }
    auto kind = target.find("kind");
    // An empty optional means every window. The label has to be absent, so
    // {"kind":"Any","label":5} is an error rather than a broadcast.
    if (label == target.end() && kind != target.end() && *kind == "Any") {
      return std::optional<std::string>();
    }
  }
  return std::unexpected(
      framed_arg_error(call.command, "target", invalid_type(target, "a label or an event target")));
}

InvokeAnswer emit_to(const ModuleCall& call) {
  ArgResult<std::optional<std::string>> target = read_target(call);
  if (!target) return std::unexpected(target.error());
  ArgResult<std::string> event = read_string_arg(call.command, call.payload, "event");
  if (!event) return std::unexpected(event.error());
  ArgResult<nlohmann::json> payload = read_payload(call);
  if (!payload) return std::unexpected(payload.error());
  // *target is the optional inside the result, empty only for the "Any" form. A label that matches
  // no window is still answered with null, because delivery does not report back.
  if (!*target) return answer_of(emit_event(call.app, *event, *payload));
  return answer_of(emit_event_to(call.app, **target, *event, *payload));
}

// The dispatcher finds commands by a linear search on the name, so the order here has no effect.
constexpr std::array<ModuleCommand, 4> kCommands{{
    {"emit", &emit},
    {"emit_to", &emit_to},
    {"listen", &listen},
    {"unlisten", &unlisten},
}};

}  // namespace

std::span<const ModuleCommand> event_module_commands() { return kCommands; }

}  // namespace platform::shell::bridge
