// The window module's queries. Each acts on the calling window, or on the window named by
// a `label` argument. Sizes and positions are physical pixels.
#include <array>
#include <cctype>
#include <string>

#include "platform/shell/bridge/target_window.h"

namespace platform::shell::bridge {
namespace {

using nlohmann::json;

double scale_of(const TargetWindow& target) {
  return gtk_widget_get_scale_factor(GTK_WIDGET(target.gtk));
}

GdkWindowState gdk_state(const TargetWindow& target) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(target.gtk));
  return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}

// The window with its frame; the client area alone while the window is not realised.
GdkRectangle frame_of(const TargetWindow& target) {
  GdkRectangle frame{0, 0, 0, 0};
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(target.gtk));
  if (gdk) {
    gdk_window_get_frame_extents(gdk, &frame);
  } else {
    gtk_window_get_size(target.gtk, &frame.width, &frame.height);
  }
  return frame;
}

// Runs `query` on the target window.
template <class Query>
InvokeAnswer on_target(const ModuleCall& call, Query query) {
  ArgResult<TargetWindow> target = read_target_window(call);
  if (!target) return std::unexpected(target.error());
  return json(query(*target));
}

InvokeAnswer inner_size(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    int width = 0, height = 0;
    gtk_window_get_size(t.gtk, &width, &height);
    return physical_size(width, height, scale_of(t));
  });
}

InvokeAnswer outer_size(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    GdkRectangle frame = frame_of(t);
    return physical_size(frame.width, frame.height, scale_of(t));
  });
}

InvokeAnswer inner_position(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    int x = 0, y = 0;
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(t.gtk)))
      gdk_window_get_origin(gdk, &x, &y);
    return physical_position(x, y, scale_of(t));
  });
}

InvokeAnswer outer_position(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    GdkRectangle frame = frame_of(t);
    return physical_position(frame.x, frame.y, scale_of(t));
  });
}

InvokeAnswer is_maximized(const ModuleCall& call) {
  return on_target(call,
                   [](const TargetWindow& t) { return bool(gtk_window_is_maximized(t.gtk)); });
}

InvokeAnswer is_minimized(const ModuleCall& call) {
  return on_target(
      call, [](const TargetWindow& t) { return (gdk_state(t) & GDK_WINDOW_STATE_ICONIFIED) != 0; });
}

InvokeAnswer is_fullscreen(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    return (gdk_state(t) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  });
}

InvokeAnswer is_always_on_top(const ModuleCall& call) {
  return on_target(
      call, [](const TargetWindow& t) { return (gdk_state(t) & GDK_WINDOW_STATE_ABOVE) != 0; });
}

InvokeAnswer is_decorated(const ModuleCall& call) {
  return on_target(call,
                   [](const TargetWindow& t) { return bool(gtk_window_get_decorated(t.gtk)); });
}

InvokeAnswer is_visible(const ModuleCall& call) {
  return on_target(
      call, [](const TargetWindow& t) { return bool(gtk_widget_get_visible(GTK_WIDGET(t.gtk))); });
}

InvokeAnswer is_focused(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) { return bool(gtk_window_is_active(t.gtk)); });
}

InvokeAnswer is_enabled(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    return bool(gtk_widget_get_sensitive(GTK_WIDGET(t.gtk)));
  });
}

InvokeAnswer is_resizable(const ModuleCall& call) {
  return on_target(call,
                   [](const TargetWindow& t) { return bool(gtk_window_get_resizable(t.gtk)); });
}

// GTK can maximise a window only when it is resizable.
InvokeAnswer is_maximizable(const ModuleCall& call) { return is_resizable(call); }

// GTK gives no way to make a window unminimisable.
InvokeAnswer is_minimizable(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow&) { return true; });
}

InvokeAnswer is_closable(const ModuleCall& call) {
  return on_target(call,
                   [](const TargetWindow& t) { return bool(gtk_window_get_deletable(t.gtk)); });
}

InvokeAnswer title(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    const char* text = gtk_window_get_title(t.gtk);
    return std::string(text ? text : "");
  });
}

InvokeAnswer scale_factor(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) { return scale_of(t); });
}

bool ends_with_dark(std::string_view name) {
  constexpr std::string_view kDark = "-dark";
  if (name.size() < kDark.size()) return false;
  std::string_view tail = name.substr(name.size() - kDark.size());
  for (std::size_t i = 0; i < kDark.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kDark[i]) return false;
  }
  return true;
}

InvokeAnswer theme(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(t.gtk));
    gboolean prefer_dark = FALSE;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &name, nullptr);
    bool dark = prefer_dark || (name && ends_with_dark(name));
    g_free(name);
    return std::string(dark ? "dark" : "light");
  });
}

InvokeAnswer get_all_windows(const ModuleCall& call) {
  json labels = json::array();
  for (const WindowHandle& window : call.app.windows()) labels.push_back(window.label());
  return labels;
}

json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  double scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry{}, work{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  return {
      {"name", model ? json(model) : json(nullptr)},
      {"size", physical_size(geometry.width, geometry.height, scale)},
      {"position", physical_position(geometry.x, geometry.y, scale)},
      {"workArea",
       {{"size", physical_size(work.width, work.height, scale)},
        {"position", physical_position(work.x, work.y, scale)}}},
      {"scaleFactor", scale},
  };
}

InvokeAnswer current_monitor(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(t.gtk));
    if (!gdk) return json(nullptr);
    return monitor_json(gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk));
  });
}

InvokeAnswer primary_monitor(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    return monitor_json(gdk_display_get_primary_monitor(gtk_widget_get_display(GTK_WIDGET(t.gtk))));
  });
}

InvokeAnswer available_monitors(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(t.gtk));
    json monitors = json::array();
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    }
    return monitors;
  });
}

// `x` and `y` in physical pixels, as the monitors' positions are given.
InvokeAnswer monitor_from_point(const ModuleCall& call) {
  ArgResult<double> x = read_number_arg(call.command, call.payload, "x");
  if (!x) return std::unexpected(x.error());
  ArgResult<double> y = read_number_arg(call.command, call.payload, "y");
  if (!y) return std::unexpected(y.error());
  return on_target(call, [x = *x, y = *y](const TargetWindow& t) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(t.gtk));
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      double scale = gdk_monitor_get_scale_factor(monitor);
      GdkRectangle g{};
      gdk_monitor_get_geometry(monitor, &g);
      if (x >= g.x * scale && x < (g.x + g.width) * scale && y >= g.y * scale &&
          y < (g.y + g.height) * scale) {
        return monitor_json(monitor);
      }
    }
    return json(nullptr);
  });
}

InvokeAnswer cursor_position(const ModuleCall& call) {
  return on_target(call, [](const TargetWindow& t) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(t.gtk));
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0, y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
    return physical_position(x, y, scale_of(t));
  });
}

constexpr std::array<ModuleCommand, 25> kCommands{{
    {"available_monitors", &available_monitors},
    {"current_monitor", &current_monitor},
    {"cursor_position", &cursor_position},
    {"get_all_windows", &get_all_windows},
    {"inner_position", &inner_position},
    {"inner_size", &inner_size},
    {"is_always_on_top", &is_always_on_top},
    {"is_closable", &is_closable},
    {"is_decorated", &is_decorated},
    {"is_enabled", &is_enabled},
    {"is_focused", &is_focused},
    {"is_fullscreen", &is_fullscreen},
    {"is_maximizable", &is_maximizable},
    {"is_maximized", &is_maximized},
    {"is_minimizable", &is_minimizable},
    {"is_minimized", &is_minimized},
    {"is_resizable", &is_resizable},
    {"is_visible", &is_visible},
    {"monitor_from_point", &monitor_from_point},
    {"outer_position", &outer_position},
    {"outer_size", &outer_size},
    {"primary_monitor", &primary_monitor},
    {"scale_factor", &scale_factor},
    {"theme", &theme},
    {"title", &title},
}};

}  // namespace

std::span<const ModuleCommand> window_module_commands() { return kCommands; }

}  // namespace platform::shell::bridge
