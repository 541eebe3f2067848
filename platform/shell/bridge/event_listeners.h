// Which web views listen to which events, for the event and app modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/shell/bridge/module.h"

typedef struct _WebKitWebView WebKitWebView;

namespace platform::shell::bridge {

enum class ListenerKind { Event, App };

// Listeners one page may hold at once, events and application events together.
inline constexpr std::size_t kMaxListenersPerPage = 1024;
inline constexpr const char* kTooManyListeners = "too many listeners: at most 1024 per page";

// Kept in the application's state map. Main thread only. A web view's entries go when its
// page is replaced or the view is destroyed (the page's own handlers go with the page).
struct ListenerRegistry {
  using Entry = std::tuple<ListenerKind, std::string, std::int64_t>;  // kind, event, handler id
  std::map<WebKitWebView*, std::set<Entry, std::less<>>> by_view;

  bool listens(WebKitWebView* view, ListenerKind kind, std::string_view event) const;
  void forget(WebKitWebView* view) { by_view.erase(view); }
};

// The application's registry, made on first use.
ListenerRegistry& listener_registry(const AppHandle& app);

// Records the calling web view's handler; answers the handler id. Refused with
// kTooManyListeners once the page holds kMaxListenersPerPage.
InvokeAnswer add_listener(const ModuleCall& call, ListenerKind kind, std::string_view event,
                          std::int64_t handler);
// Answers null, also when the handler was not registered.
InvokeAnswer remove_listener(const ModuleCall& call, ListenerKind kind, std::string_view event,
                             std::int64_t handler);

}  // namespace platform::shell::bridge
