// The window a window or webview command acts on.
#pragma once

#include <gtk/gtk.h>

#include "platform/shell/bridge/module.h"
#include "platform/shell/command_args.h"

namespace platform::shell::bridge {

struct TargetWindow {
  WindowHandle handle;
  GtkWindow* gtk;       // never null
  WebKitWebView* view;  // never null
};

// The window labelled by the `label` argument, else the calling window; an error when
// there is no such window or it is gone. Main thread.
ArgResult<TargetWindow> read_target_window(const ModuleCall& call);

nlohmann::json physical_size(double width, double height, double scale);
nlohmann::json physical_position(double x, double y, double scale);

}  // namespace platform::shell::bridge
