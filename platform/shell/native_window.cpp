/*
 * Builds a GtkWindow holding one WebKitWebView for a pending window record, then turns the
 * window's GTK signals into WindowEvents for the record's listeners. Each signal connection owns a
 * small target with weak references; a handler locks the record first and does nothing when it no
 * longer exists. create_native_window takes the record from Pending to Alive, and on_destroy takes
 * it to Gone and releases the native objects. The order inside create_native_window matters: page
 * tracking, extension hooks and start-up scripts must be in place before the first load.
 */
#include "platform/shell/native_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/shell/app.h"
#include "platform/shell/app_core.h"
#include "platform/shell/shown_page.h"
#include "platform/shell/window_record.h"

namespace platform::shell::detail {
namespace {

// Rounds to the nearest whole pixel but never below 1: 799.5 gives 800, and 0.3 rounds to 0 and is
// raised to 1. on_configure relies on window.cpp rounding the same way.
int pixels(double logical) { return std::max(1, static_cast<int>(std::lround(logical))); }

// What every window signal connection carries; freed when the connection ends.
struct SignalTarget {
  // Weak, because the record holds the window and the window's connections hold this target; a
  // strong reference to the record would close a cycle.
  std::weak_ptr<AppCore> app;
  std::weak_ptr<WindowRecord> record;
};

// Every connection gets its own target, so the deleter can free it without regard to the window's
// other connections.
void connect_window_signal(GtkWindow* window, const char* signal, GCallback handler,
                           const std::shared_ptr<AppCore>& app,
                           const std::shared_ptr<WindowRecord>& record) {
  g_signal_connect_data(
      window, signal, handler, new SignalTarget{app, record},
      [](gpointer data, GClosure*) { delete static_cast<SignalTarget*>(data); }, GConnectFlags(0));
}

// The shared pointer returned keeps the record alive until the handler ends, even if a listener
// drops the last other reference.
std::shared_ptr<WindowRecord> record_of(gpointer data) {
  return static_cast<SignalTarget*>(data)->record.lock();
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto record = record_of(data)) record->emit({WindowEvent::Kind::Focused, true});
  // FALSE lets GTK's own focus handling run as well.
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto record = record_of(data)) record->emit({WindowEvent::Kind::Focused, false});
  return FALSE;
}

// Listeners are told but cannot veto: the handler's result does not depend on them.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  if (auto record = record_of(data)) record->emit({WindowEvent::Kind::CloseRequested});
  return FALSE;  // let the window close
}

gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto record = record_of(data);
  if (!record) return FALSE;
  const GdkRectangle frame{event->x, event->y, event->width, event->height};
  // The new frame is stored before any event goes out, so a further configure event that arrives
  // during a listener compares with this frame and not with the older one.
  const GdkRectangle last = std::exchange(record->last_frame, frame);
  // The window has reached the requested size, so center_window may trust GTK's size again. A
  // request for 640.4 x 480 is met by a 640 x 480 frame; a frame of any other size leaves the
  // request pending.
  if (record->requested_size && pixels(record->requested_size->width) == frame.width &&
      pixels(record->requested_size->height) == frame.height) {
    record->requested_size.reset();
  }
  // GTK sends one signal for both moves and resizes, hence the comparison: going from 800x600 at
  // (0,0) to 800x600 at (100,50) emits Moved alone. If both changed, Resized comes first.
  if (frame.width != last.width || frame.height != last.height) {
    record->emit({WindowEvent::Kind::Resized});
  }
  if (frame.x != last.x || frame.y != last.y) record->emit({WindowEvent::Kind::Moved});
  return FALSE;
}

void on_scale_factor(GObject*, GParamSpec*, gpointer data) {
  if (auto record = record_of(data)) record->emit({WindowEvent::Kind::ScaleFactorChanged});
}

// The window is going away: its label becomes free, its listeners hear of it last, the
// record lets go of it, and the event loop ends when no window is left.
void on_destroy(GtkWidget*, gpointer data) {
  auto record = record_of(data);
  if (!record) return;
  auto app = static_cast<SignalTarget*>(data)->app.lock();
  // Set before the listeners run, so a request one of them makes on this window is refused with
  // kWindowGone.
  record->state = WindowRecord::State::Gone;
  if (app) app->windows.remove(*record);
  record->emit({WindowEvent::Kind::Destroyed});
  // A listener may hold a WindowHandle, and with it this record; clearing the list breaks such a
  // cycle.
  record->listeners.clear();
  record->view.reset();
  record->window.reset();
  // Tested after the listeners have run, so a window registered by then keeps the loop going.
  if (app && app->windows.empty()) app->end_loop(0);
}

void add_top_frame_script(WebKitUserContentManager* content, const std::string& source) {
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  // The manager takes its own reference, so ours is dropped right after.
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

void connect_window_events(GtkWindow* window, const std::shared_ptr<AppCore>& app,
                           const std::shared_ptr<WindowRecord>& record) {
  connect_window_signal(window, "focus-in-event", G_CALLBACK(on_focus_in), app, record);
  connect_window_signal(window, "focus-out-event", G_CALLBACK(on_focus_out), app, record);
  connect_window_signal(window, "delete-event", G_CALLBACK(on_delete), app, record);
  connect_window_signal(window, "configure-event", G_CALLBACK(on_configure), app, record);
  connect_window_signal(window, "notify::scale-factor", G_CALLBACK(on_scale_factor), app, record);
  connect_window_signal(window, "destroy", G_CALLBACK(on_destroy), app, record);
}

}  // namespace

std::string first_load_uri(const WindowAddress& address) {
  if (address.kind == WindowAddress::Kind::External) return address.value;
  std::string_view path = address.value;
  while (path.starts_with('/')) path.remove_prefix(1);
  return std::string(kEmbeddedPageBase) + std::string(path);
}

void create_native_window(const std::shared_ptr<AppCore>& app,
                          const std::shared_ptr<WindowRecord>& record,
                          const WindowBuilder& builder) {
  // A record can be Gone before its window was made, for example when shut_down has swept it up.
  if (record->state != WindowRecord::State::Pending) return;

  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // GTK owns a new toplevel itself, so the record adds a reference of its own, which on_destroy
  // releases.
  record->window = common::GObjectRef<GtkWindow>::retain(window);
  gtk_window_set_title(window, builder.title.c_str());
  gtk_window_set_default_size(window, pixels(builder.inner_size.width),
                              pixels(builder.inner_size.height));
  // Kept for WindowHandle::set_inner_size, which raises smaller requests to this minimum.
  record->min_inner_size = builder.min_inner_size;
  if (builder.min_inner_size) {
    GdkGeometry hints{};
    hints.min_width = pixels(builder.min_inner_size->width);
    hints.min_height = pixels(builder.min_inner_size->height);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }

  auto content =
      common::GObjectRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  // Made through g_object_new because both the context and the content manager can be set only at
  // construction.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                            webkit_web_context_get_default(),
                                            "user-content-manager", content.get(), nullptr));
  record->view = common::GObjectRef<WebKitWebView>::retain(view);
  track_shown_page(view);

  const AppHandle handle(app);
  const WebViewInfo info{builder.label, view, content.get()};
  // The record is still Pending here, so a window request made from a hook is queued and not run
  // at once. Scripts that hooks add come before the builder's own, since injection follows the
  // order of adding.
  for (const Extension& extension : app->extensions) {
    if (extension.on_webview) extension.on_webview(info, handle);
  }
  for (const std::string& script : builder.init_scripts)
    add_top_frame_script(content.get(), script);

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));
  connect_window_events(window, app, record);
  if (builder.maximized) gtk_window_maximize(window);
  if (builder.focused) {
    gtk_widget_grab_focus(GTK_WIDGET(view));
  } else {
    // Asks the window manager not to give the window the focus when it first appears.
    gtk_window_set_focus_on_map(window, FALSE);
  }
  // Set before the load and the show, so that code they call into finds a window that takes
  // requests at once.
  record->state = WindowRecord::State::Alive;

  webkit_web_view_load_uri(view, first_load_uri(builder.address).c_str());
  // A window built invisible still loads its page and waits for WindowHandle::show.
  if (builder.visible) {
    if (builder.focused) {
      gtk_window_present(window);
    } else {
      gtk_widget_show(GTK_WIDGET(window));
    }
  }
}

}  // namespace platform::shell::detail
