/*
 * Keeps one set of (kind, event, handler) entries per web view in the application's state. The
 * modules add and remove entries for the calling view, and event delivery asks whether a view has
 * one that matches.
 */
#include "platform/shell/bridge/event_listeners.h"

#include "platform/shell/bridge/event_name.h"

namespace platform::shell::bridge {

bool ListenerRegistry::listens(WebKitWebView* view, ListenerKind kind,
                               std::string_view event) const {
  auto it = by_view.find(view);
  if (it == by_view.end()) return false;
  for (const Entry& entry : it->second) {
    // One match is enough whatever its handler id, so a page with three handlers for an event
    // still gets one script.
    if (std::get<0>(entry) == kind && std::get<1>(entry) == event) return true;
  }
  return false;
}

ListenerRegistry& listener_registry(const AppHandle& app) {
  app.state().insert_if_absent(ListenerRegistry{});
  return *app.state().get<ListenerRegistry>();
}

InvokeAnswer add_listener(const ModuleCall& call, ListenerKind kind, std::string_view event,
                          std::int64_t handler) {
  if (const char* invalid = event_name_error(event)) return std::unexpected(std::string(invalid));
  WebKitWebView* view = call.window.webview();
  if (!view) return std::unexpected(std::string(kWindowGone));
  auto& entries = listener_registry(call.app).by_view[view];
  ListenerRegistry::Entry entry(kind, std::string(event), handler);
  // At 1024 entries a new one is refused, but repeating a registered one still succeeds and leaves
  // the set unchanged.
  if (entries.size() >= kMaxListenersPerPage && !entries.contains(entry)) {
    return std::unexpected(std::string(kTooManyListeners));
  }
  entries.insert(std::move(entry));
  return handler;
}

InvokeAnswer remove_listener(const ModuleCall& call, ListenerKind kind, std::string_view event,
                             std::int64_t handler) {
  if (const char* invalid = event_name_error(event)) return std::unexpected(std::string(invalid));
  ListenerRegistry& registry = listener_registry(call.app);
  // A null view finds nothing, since add_listener never stores one.
  auto it = registry.by_view.find(call.window.webview());
  if (it != registry.by_view.end()) {
    it->second.erase(ListenerRegistry::Entry(kind, std::string(event), handler));
  }
  return nullptr;
}

}  // namespace platform::shell::bridge
