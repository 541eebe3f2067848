// The shared record behind every WindowHandle of one window.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/common/gobject_ref.h"
#include "platform/shell/error.h"
#include "platform/shell/event_loop.h"
#include "platform/shell/window.h"

namespace platform::shell::detail {

struct WindowRecord : std::enable_shared_from_this<WindowRecord> {
  enum class State { Pending, Alive, Gone };

  WindowRecord(std::string label, EventLoopProxy proxy)
      : label(std::move(label)), proxy(std::move(proxy)) {}

  // Carries out `action` on the main thread while the window is alive: at once when called
  // there, else queued behind earlier requests. Fails when the event loop has ended or the
  // window is gone; a request queued before the window went away is dropped.
  Result<void> request(std::function<void(WindowRecord&)> action);

  // Main thread: calls the listeners registered so far with `event`.
  void emit(const WindowEvent& event);

  const std::string label;
  const EventLoopProxy proxy;
  std::atomic<State> state{State::Pending};

  // Main thread only. Both are null before creation and after destruction.
  common::GObjectRef<GtkWindow> window;
  common::GObjectRef<WebKitWebView> view;
  std::vector<WindowEventListener> listeners;
  // Size asked for by the last set_inner_size that no configure event has confirmed yet.
  std::optional<LogicalSize> requested_size;
  // The smallest inner size the window accepts, when it has one.
  std::optional<LogicalSize> min_inner_size;
  GdkRectangle last_frame{0, 0, 0, 0};
};

}  // namespace platform::shell::detail
