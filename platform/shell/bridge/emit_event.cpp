/*
 * Sends an event by running a small script in each listening page. The calling thread checks the
 * name and serialises the payload; window and listener lookups are left to the main thread, either
 * at once or through the event loop's queue. Listeners are thus matched at delivery, not when a
 * queued event was sent. Success does not mean that a page received it.
 */
#include "platform/shell/bridge/emit_event.h"

#include <webkit2/webkit2.h>

#include "platform/shell/bridge/event_listeners.h"
#include "platform/shell/bridge/event_name.h"

namespace platform::shell {
namespace {

std::string dispatch_script(std::string_view name, const nlohmann::ordered_json& payload) {
  // For name "saved" and payload {"id":7} the script's argument is
  // {"event":"saved","payload":{"id":7}}. The && guard makes the script do nothing in a page
  // without the API object.
  nlohmann::ordered_json message = {{"event", name}, {"payload", payload}};
  // ASCII only, so the text is a valid script literal whatever the payload holds.
  return "window.__VEMRA_SHELL__&&window.__VEMRA_SHELL__.event.dispatch(" +
         message.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ")";
}

// Main thread.
void deliver(const AppHandle& app, const std::optional<std::string>& target,
             const std::string& name, const std::string& script) {
  bridge::ListenerRegistry& registry = bridge::listener_registry(app);
  for (const WindowHandle& window : app.windows()) {
    if (target && window.label() != *target) continue;
    WebKitWebView* view = window.webview();
    if (!view || !registry.listens(view, bridge::ListenerKind::Event, name)) continue;
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

Result<void> emit(const AppHandle& app, std::optional<std::string> target, std::string_view name,
                  const nlohmann::ordered_json& payload) {
  if (const char* invalid = bridge::event_name_error(name)) return shell_error(invalid);
  std::string script = dispatch_script(name, payload);
  EventLoopProxy proxy = app.proxy();
  if (proxy.is_main_thread()) {
    deliver(app, target, std::string(name), script);
    return {};
  }
  // The closure owns its copies of the name and target, as the caller's views may be gone when it
  // runs.
  bool posted = proxy.post([app, target = std::move(target), name = std::string(name),
                            script = std::move(script)] { deliver(app, target, name, script); });
  if (!posted) return shell_error(kEventLoopClosed);
  return {};
}

}  // namespace

Result<void> emit_event(const AppHandle& app, std::string_view name,
                        const nlohmann::json& payload) {
  // nlohmann::json keeps object members sorted by key, so that order, not the order of insertion,
  // reaches the page.
  return emit(app, std::nullopt, name, nlohmann::ordered_json(payload));
}

Result<void> emit_ordered_event(const AppHandle& app, std::string_view name,
                                const nlohmann::ordered_json& payload) {
  return emit(app, std::nullopt, name, payload);
}

Result<void> emit_event_to(const AppHandle& app, std::string_view target, std::string_view name,
                           const nlohmann::json& payload) {
  return emit(app, std::string(target), name, nlohmann::ordered_json(payload));
}

}  // namespace platform::shell
