// The application: its event loop on the main thread, its windows, state and context.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/shell/context.h"
#include "platform/shell/error.h"
#include "platform/shell/event_loop.h"
#include "platform/shell/state_map.h"
#include "platform/shell/window.h"

typedef struct _WebKitWebView WebKitWebView;

namespace platform::shell {

namespace detail {
struct AppCore;
}

// Copyable handle of the running application, usable from any thread.
class AppHandle {
 public:
  EventLoopProxy proxy() const;
  StateMap& state() const;
  const ApplicationContext& context() const;

  // The window registered under exactly this label, if any.
  std::optional<WindowHandle> get_window(std::string_view label) const;
  std::vector<WindowHandle> windows() const;
  // Main thread only: the window whose web view this is.
  std::optional<WindowHandle> window_for_webview(WebKitWebView* view) const;

  // Registers the label (refusing one that is already registered) and creates the window
  // with its web view on the main thread: at once when called there, else queued. Returns
  // the handle without waiting for the creation.
  Result<WindowHandle> build_window(WindowBuilder builder) const;

  // Asks the event loop to end; the process then exits with `code`. False when the loop
  // has already ended.
  bool request_exit(int code) const;

  explicit AppHandle(std::shared_ptr<detail::AppCore> core) : core_(std::move(core)) {}
  const std::shared_ptr<detail::AppCore>& core() const { return core_; }

 private:
  std::shared_ptr<detail::AppCore> core_;
};

}  // namespace platform::shell
