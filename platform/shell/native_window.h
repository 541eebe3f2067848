// Making the native window and web view of a registered window record.
#pragma once

#include <memory>
#include <string>

#include "platform/shell/window.h"

namespace platform::shell::detail {

struct AppCore;
struct WindowRecord;

// Main thread: creates the GtkWindow and its WebKitWebView as `builder` says, runs the
// extensions' web-view hooks before the first load, and connects the window's events.
// Does nothing when the record is no longer pending.
void create_native_window(const std::shared_ptr<AppCore>& app,
                          const std::shared_ptr<WindowRecord>& record,
                          const WindowBuilder& builder);

// The address the web view loads first for `address`.
std::string first_load_uri(const WindowAddress& address);

}  // namespace platform::shell::detail
