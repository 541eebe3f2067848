/*
 * Carries out window operations for handles used on any thread. Commands go through
 * WindowRecord::request, which runs them at once on the main thread or posts them to the event
 * loop; questions go through ask_main_thread, which blocks other threads until the main thread has
 * answered. Both check the record's state again when the posted task runs, because the window may
 * have gone in the meantime. set_inner_size and center also share the record's requested size,
 * which on_configure clears once the window has reached it.
 */
#include "platform/shell/window.h"

#include <algorithm>
#include <cmath>
#include <future>

#include "platform/shell/window_record.h"

namespace platform::shell {
namespace detail {

// Success means accepted, not done: a queued action is silently dropped if the window is no longer
// alive when its turn comes.
Result<void> WindowRecord::request(std::function<void(WindowRecord&)> action) {
  if (proxy.closed()) return shell_error(kEventLoopClosed);
  if (state == State::Gone) return shell_error(kWindowGone);
  // On the main thread a Pending record falls through to the queue, since it has no complete
  // window to act on yet.
  if (proxy.is_main_thread() && state == State::Alive) {
    action(*this);
    return {};
  }
  // The task holds the record itself, so the record outlives the handle that made the request.
  const bool posted = proxy.post([self = shared_from_this(), action = std::move(action)] {
    if (self->state == State::Alive) action(*self);
  });
  if (!posted) return shell_error(kEventLoopClosed);
  return {};
}

void WindowRecord::emit(const WindowEvent& event) {
  // By index: a listener may register another one, which then hears the next event.
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    // Called through a copy, because the list may be reallocated or cleared while the listener
    // runs. The size is read again on each pass, so a cleared list ends the loop.
    WindowEventListener listener = listeners[i];
    listener(event);
  }
}

}  // namespace detail

namespace {

using detail::WindowRecord;

// Must round like its namesake in native_window.cpp, or on_configure would not recognise a
// requested size as reached. 1023.5 gives 1024, and 0 gives 1.
int pixels(double logical) { return std::max(1, static_cast<int>(std::lround(logical))); }

// Main thread: the web view's current address, as the engine gives it.
Result<std::string> current_uri(const WindowRecord& record) {
  if (record.state != WindowRecord::State::Alive) return shell_error(kWindowGone);
  const char* uri = webkit_web_view_get_uri(record.view.get());
  // The engine gives null before anything has been loaded.
  if (!uri) return shell_error("the web view has no address");
  return std::string(uri);
}

// Moves the window so that it sits in the middle of its monitor's work area, using the size
// that a pending resize asked for.
void center_window(WindowRecord& record) {
  GtkWindow* window = record.window.get();
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  // Until the resize is confirmed GTK still reports the old size, which would put the window off
  // centre.
  if (record.requested_size) {
    width = pixels(record.requested_size->width);
    height = pixels(record.requested_size->height);
  }
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  // Null until the window is realized; it is then on no monitor yet and the primary one is used.
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  GdkMonitor* monitor = native ? gdk_display_get_monitor_at_window(display, native)
                               : gdk_display_get_primary_monitor(display);
  // Some displays name no primary monitor, so the first one serves. Without any monitor the window
  // stays where it is.
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  // The work area's origin counts too: an area of 1920x1050 at (0,30) and a window of 800x600 give
  // x = 0 + 1120/2 = 560 and y = 30 + 450/2 = 255.
  gtk_window_move(window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

void on_data_cleared(GObject* manager, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, &error);
  // The error is only freed: clear_browsing_data returned its result long before this runs.
  if (error) g_error_free(error);
}

}  // namespace

const std::string& WindowHandle::label() const { return record_->label; }

Result<void> WindowHandle::show() const {
  return record_->request([](WindowRecord& r) { gtk_widget_show(GTK_WIDGET(r.window.get())); });
}

Result<void> WindowHandle::focus() const {
  return record_->request([](WindowRecord& r) {
    // Presenting raises the window; the grab then sends key input to the page inside it.
    gtk_window_present(r.window.get());
    gtk_widget_grab_focus(GTK_WIDGET(r.view.get()));
  });
}

Result<void> WindowHandle::close() const {
  // Acts like the user's close button, so listeners hear CloseRequested before Destroyed.
  return record_->request([](WindowRecord& r) { gtk_window_close(r.window.get()); });
}

Result<void> WindowHandle::set_inner_size(LogicalSize size) const {
  return record_->request([size](WindowRecord& r) {
    // What the window will take, so that centring before the resize is confirmed places it.
    LogicalSize fitted = size;
    // Each dimension is raised on its own: 200x500 with a minimum of 400x300 becomes 400x500.
    if (r.min_inner_size) {
      fitted.width = std::max(fitted.width, r.min_inner_size->width);
      fitted.height = std::max(fitted.height, r.min_inner_size->height);
    }
    r.requested_size = fitted;
    gtk_window_resize(r.window.get(), pixels(fitted.width), pixels(fitted.height));
  });
}

Result<void> WindowHandle::center() const { return record_->request(center_window); }

Result<void> WindowHandle::set_decorations(bool on) const {
  return record_->request(
      [on](WindowRecord& r) { gtk_window_set_decorated(r.window.get(), on ? TRUE : FALSE); });
}

Result<void> WindowHandle::maximize() const {
  return record_->request([](WindowRecord& r) { gtk_window_maximize(r.window.get()); });
}

Result<void> WindowHandle::unmaximize() const {
  return record_->request([](WindowRecord& r) { gtk_window_unmaximize(r.window.get()); });
}

Result<void> WindowHandle::set_fullscreen(bool on) const {
  return record_->request([on](WindowRecord& r) {
    if (on) {
      gtk_window_fullscreen(r.window.get());
    } else {
      gtk_window_unfullscreen(r.window.get());
    }
  });
}

namespace {

// `read` on the main thread with the alive record: at once there, else the caller waits
// for the main thread's answer.
template <class T>
Result<T> ask_main_thread(const std::shared_ptr<WindowRecord>& record,
                          Result<T> (*read)(const WindowRecord&)) {
  const EventLoopProxy& proxy = record->proxy;
  if (proxy.closed()) return shell_error(kEventLoopClosed);
  if (record->state == WindowRecord::State::Gone) return shell_error(kWindowGone);
  // Waiting here would deadlock, as this very thread has to run the posted task.
  if (proxy.is_main_thread()) {
    if (record->state != WindowRecord::State::Alive) return shell_error(kWindowNotCreated);
    return read(*record);
  }
  // A promise can only be moved; the shared pointer keeps the task copyable.
  auto answer = std::make_shared<std::promise<Result<T>>>();
  std::future<Result<T>> future = answer->get_future();
  // Only the task holds the promise: destroyed unrun, it breaks the promise.
  const bool posted =
      proxy.post([record, read, answer = std::move(answer)] { answer->set_value(read(*record)); });
  if (!posted) return shell_error(kEventLoopClosed);
  try {
    // Blocks until the main thread has run the task or destroyed it unrun.
    return future.get();
  } catch (const std::future_error&) {
    return shell_error(kEventLoopClosed);  // the loop ended before it answered
  }
}

Result<ShownPage> shown_page_of_record(const WindowRecord& record) {
  // Checked when the task runs, since the window may have been destroyed while the question was
  // queued.
  if (record.state != WindowRecord::State::Alive) return shell_error(kWindowGone);
  return shown_page_of(record.view.get());
}

}  // namespace

Result<url::Url> WindowHandle::webview_url() const {
  Result<std::string> uri = ask_main_thread<std::string>(record_, current_uri);
  if (!uri) return std::unexpected(uri.error());
  auto parsed = url::parse(*uri);
  if (!parsed) {
    return shell_error("the web view's address does not parse: " +
                       std::string(url::error_name(parsed.error())));
  }
  return *std::move(parsed);
}

Result<ShownPage> WindowHandle::shown_page() const {
  return ask_main_thread<ShownPage>(record_, shown_page_of_record);
}

Result<void> WindowHandle::navigate(const url::Url& address) const {
  // The action owns a copy of the address, because it may run after the caller's Url is gone.
  return record_->request([href = std::string(address.href())](WindowRecord& r) {
    webkit_web_view_load_uri(r.view.get(), href.c_str());
  });
}

Result<void> WindowHandle::clear_browsing_data() const {
  return record_->request([](WindowRecord& r) {
    WebKitWebsiteDataManager* manager = webkit_web_view_get_website_data_manager(r.view.get());
    // A time span of 0 clears data of any age. The manager belongs to the web context, which
    // create_native_window shares among its windows, so their data goes too. The call returns
    // before the clearing is finished.
    webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, on_data_cleared,
                                      nullptr);
  });
}

Result<void> WindowHandle::with_webview(std::function<void(WebKitWebView*)> fn) const {
  // The view is lent for the call; `fn` must take its own reference to keep it longer.
  return record_->request([fn = std::move(fn)](WindowRecord& r) { fn(r.view.get()); });
}

Result<void> WindowHandle::on_event(WindowEventListener listener) const {
  if (record_->proxy.closed()) return shell_error(kEventLoopClosed);
  if (record_->state == WindowRecord::State::Gone) return shell_error(kWindowGone);
  // Posted even from the main thread, so events emitted before the task runs are not heard. Unlike
  // request, this also serves a Pending record, so a listener can be in place before the window
  // exists.
  const bool posted = record_->proxy.post([record = record_, listener = std::move(listener)] {
    if (record->state != WindowRecord::State::Gone) record->listeners.push_back(listener);
  });
  if (!posted) return shell_error(kEventLoopClosed);
  return {};
}

// Also null while the record is still Pending, before create_native_window has run.
GtkWindow* WindowHandle::gtk_window() const { return record_->window.get(); }

WebKitWebView* WindowHandle::webview() const { return record_->view.get(); }

}  // namespace platform::shell
