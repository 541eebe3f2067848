// The webview module's queries. In this shell every window has one web view, labelled like
// its window; sizes and positions are physical pixels.
#include <array>

#include "platform/shell/bridge/target_window.h"

namespace platform::shell::bridge {
namespace {

using nlohmann::json;

InvokeAnswer get_all_webviews(const ModuleCall& call) {
  json views = json::array();
  for (const WindowHandle& window : call.app.windows()) {
    views.push_back({{"label", window.label()}, {"windowLabel", window.label()}});
  }
  return views;
}

InvokeAnswer webview_size(const ModuleCall& call) {
  ArgResult<TargetWindow> target = read_target_window(call);
  if (!target) return std::unexpected(target.error());
  GtkWidget* view = GTK_WIDGET(target->view);
  return physical_size(gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view),
                       gtk_widget_get_scale_factor(view));
}

// Relative to the window's client area.
InvokeAnswer webview_position(const ModuleCall& call) {
  ArgResult<TargetWindow> target = read_target_window(call);
  if (!target) return std::unexpected(target.error());
  GtkWidget* view = GTK_WIDGET(target->view);
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(view, GTK_WIDGET(target->gtk), 0, 0, &x, &y);
  return physical_position(x, y, gtk_widget_get_scale_factor(view));
}

constexpr std::array<ModuleCommand, 3> kCommands{{
    {"get_all_webviews", &get_all_webviews},
    {"webview_position", &webview_position},
    {"webview_size", &webview_size},
}};

}  // namespace

std::span<const ModuleCommand> webview_module_commands() { return kCommands; }

}  // namespace platform::shell::bridge
