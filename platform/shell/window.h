// Windows with one web view each, and the handles through which any thread uses them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/error.h"
#include "platform/shell/shown_page.h"
#include "platform/url/url.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::shell {

namespace detail {
struct WindowRecord;
}

struct LogicalSize {
  double width = 0;
  double height = 0;
};

// Embedded front-end files are served under this address: "index.html" is loaded as
// vemra-app://localhost/index.html.
inline constexpr std::string_view kEmbeddedPageBase = "vemra-app://localhost/";

// What a new window's web view loads first: an external address, or an embedded
// front-end file served by the shell (such as "index.html").
struct WindowAddress {
  enum class Kind { External, Embedded };
  Kind kind = Kind::External;
  std::string value;  // href of the parsed URL, or the embedded file's path

  static WindowAddress external(const url::Url& address) {
    return {Kind::External, std::string(address.href())};
  }
  static WindowAddress embedded(std::string path) { return {Kind::Embedded, std::move(path)}; }
};

struct WindowBuilder {
  std::string label;
  WindowAddress address;
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  bool maximized = false;
  bool visible = true;
  bool focused = true;  // the window and its web view take the focus when created
  // Added to the top frame only, injected at document start of every load, in this order,
  // after the shell's own scripts.
  std::vector<std::string> init_scripts;
};

struct WindowEvent {
  enum class Kind { Focused, Resized, Moved, CloseRequested, Destroyed, ScaleFactorChanged };
  Kind kind;
  bool focused = false;  // for Kind::Focused: true when gained, false when lost
};

using WindowEventListener = std::function<void(const WindowEvent&)>;

// A window of the shell, usable from any thread. Requests made off the main thread are
// queued to it in order and return at once; on the main thread they take effect before
// returning. A request fails when the event loop has ended or the window is gone.
class WindowHandle {
 public:
  const std::string& label() const;

  Result<void> show() const;
  Result<void> focus() const;
  Result<void> close() const;
  Result<void> set_inner_size(LogicalSize size) const;
  Result<void> center() const;
  Result<void> set_decorations(bool on) const;
  Result<void> maximize() const;
  Result<void> unmaximize() const;
  Result<void> set_fullscreen(bool on) const;

  // Current address of the web view, parsed. Answered directly on the main thread; other
  // threads wait for the main thread's answer. Fails when the web view is gone or its
  // address does not parse.
  Result<url::Url> webview_url() const;
  // The page the web view really shows (see ShownPage); answered like webview_url.
  Result<ShownPage> shown_page() const;
  Result<void> navigate(const url::Url& address) const;
  // Clears cookies, storage, caches and the other website data of the web view.
  Result<void> clear_browsing_data() const;

  // Runs `fn` with the native web view on the main thread (at once when called there).
  Result<void> with_webview(std::function<void(WebKitWebView*)> fn) const;

  // Registers a listener for this window's events. The registration travels through the
  // event loop and takes effect when the loop handles it; the listener runs on the main
  // thread for as long as the window exists.
  Result<void> on_event(WindowEventListener listener) const;

  // Main thread only: the native window and web view, null once the window is gone.
  GtkWindow* gtk_window() const;
  WebKitWebView* webview() const;

  bool operator==(const WindowHandle& other) const { return record_ == other.record_; }

  explicit WindowHandle(std::shared_ptr<detail::WindowRecord> record)
      : record_(std::move(record)) {}
  const std::shared_ptr<detail::WindowRecord>& record() const { return record_; }

 private:
  std::shared_ptr<detail::WindowRecord> record_;
};

}  // namespace platform::shell
