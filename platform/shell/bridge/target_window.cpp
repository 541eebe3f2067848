#include "platform/shell/bridge/target_window.h"

#include <cmath>

namespace platform::shell::bridge {

ArgResult<TargetWindow> read_target_window(const ModuleCall& call) {
  ArgResult<std::optional<std::string>> label =
      read_optional_string_arg(call.command, call.payload, "label");
  if (!label) return std::unexpected(label.error());
  std::optional<WindowHandle> handle = call.window;
  if (*label) handle = call.app.get_window(**label);
  if (!handle) return std::unexpected("window not found: " + **label);
  GtkWindow* gtk = handle->gtk_window();
  WebKitWebView* view = handle->webview();
  if (!gtk || !view) return std::unexpected(std::string(kWindowGone));
  return TargetWindow{*handle, gtk, view};
}

nlohmann::json physical_size(double width, double height, double scale) {
  return {{"width", std::llround(width * scale)}, {"height", std::llround(height * scale)}};
}

nlohmann::json physical_position(double x, double y, double scale) {
  return {{"x", std::llround(x * scale)}, {"y", std::llround(y * scale)}};
}

}  // namespace platform::shell::bridge
