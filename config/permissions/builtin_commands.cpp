#include "config/permissions/builtin_commands.h"

#include <array>

namespace config::permissions {
namespace {

// app: 15 commands, 8 in the default group.
constexpr auto kAppDefault = std::to_array<std::string_view>({
    "bundle_type",
    "identifier",
    "name",
    "register_listener",
    "remove_listener",
    kShellVersionCommand,
    "supports_multiple_windows",
    "version",
});
constexpr auto kAppOther = std::to_array<std::string_view>({
    "app_hide",
    "app_show",
    "default_window_icon",
    "fetch_data_store_identifiers",
    "remove_data_store",
    "set_app_theme",
    "set_dock_visibility",
});

// event: 4 commands, all in the default group.
constexpr auto kEventDefault =
    std::to_array<std::string_view>({"emit", "emit_to", "listen", "unlisten"});

// image: 5 commands, all in the default group.
constexpr auto kImageDefault =
    std::to_array<std::string_view>({"from_bytes", "from_path", "new", "rgba", "size"});

// menu: 22 commands, all in the default group.
constexpr auto kMenuDefault = std::to_array<std::string_view>({
    "append",
    "create_default",
    "get",
    "insert",
    "is_checked",
    "is_enabled",
    "items",
    "new",
    "popup",
    "prepend",
    "remove",
    "remove_at",
    "set_accelerator",
    "set_as_app_menu",
    "set_as_help_menu_for_nsapp",
    "set_as_window_menu",
    "set_as_windows_menu_for_nsapp",
    "set_checked",
    "set_enabled",
    "set_icon",
    "set_text",
    "text",
});

// path: 8 commands, all in the default group.
constexpr auto kPathDefault = std::to_array<std::string_view>({
    "basename",
    "dirname",
    "extname",
    "is_absolute",
    "join",
    "normalize",
    "resolve",
    "resolve_directory",
});

// resources: 1 command, in the default group.
constexpr auto kResourcesDefault = std::to_array<std::string_view>({"close"});

// tray: 12 commands, all in the default group.
constexpr auto kTrayDefault = std::to_array<std::string_view>({
    "get_by_id",
    "new",
    "remove_by_id",
    "set_icon",
    "set_icon_as_template",
    "set_icon_with_as_template",
    "set_menu",
    "set_show_menu_on_left_click",
    "set_temp_dir_path",
    "set_title",
    "set_tooltip",
    "set_visible",
});

// webview: 18 commands, 4 in the default group.
constexpr auto kWebviewDefault = std::to_array<std::string_view>(
    {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"});
constexpr auto kWebviewOther = std::to_array<std::string_view>({
    "clear_all_browsing_data",
    "create_webview",
    "create_webview_window",
    "print",
    "reparent",
    "set_webview_auto_resize",
    "set_webview_background_color",
    "set_webview_focus",
    "set_webview_position",
    "set_webview_size",
    "set_webview_zoom",
    "webview_close",
    "webview_hide",
    "webview_show",
});

// window: 78 commands, 28 in the default group.
constexpr auto kWindowDefault = std::to_array<std::string_view>({
    "activity_name",      "available_monitors", "current_monitor", "cursor_position",
    "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
    "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
    "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
    "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
    "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
    "scale_factor",       "scene_identifier",   "theme",           "title",
});
constexpr auto kWindowOther = std::to_array<std::string_view>({
    "center",
    "close",
    "create",
    "destroy",
    "hide",
    "maximize",
    "minimize",
    "request_user_attention",
    "set_always_on_bottom",
    "set_always_on_top",
    "set_background_color",
    "set_badge_count",
    "set_badge_label",
    "set_closable",
    "set_content_protected",
    "set_cursor_grab",
    "set_cursor_icon",
    "set_cursor_position",
    "set_cursor_visible",
    "set_decorations",
    "set_effects",
    "set_enabled",
    "set_focus",
    "set_focusable",
    "set_fullscreen",
    "set_icon",
    "set_ignore_cursor_events",
    "set_max_size",
    "set_maximizable",
    "set_min_size",
    "set_minimizable",
    "set_overlay_icon",
    "set_position",
    "set_progress_bar",
    "set_resizable",
    "set_shadow",
    "set_simple_fullscreen",
    "set_size",
    "set_size_constraints",
    "set_skip_taskbar",
    "set_theme",
    "set_title",
    "set_title_bar_style",
    "set_visible_on_all_workspaces",
    "show",
    "start_dragging",
    "start_resize_dragging",
    "toggle_maximize",
    "unmaximize",
    "unminimize",
});

constexpr std::array<BuiltinCommandGroup, 9> kBuiltinGroups{{
    {"core:app", kAppDefault, kAppOther},
    {"core:event", kEventDefault, {}},
    {"core:image", kImageDefault, {}},
    {"core:menu", kMenuDefault, {}},
    {"core:path", kPathDefault, {}},
    {"core:resources", kResourcesDefault, {}},
    {"core:tray", kTrayDefault, {}},
    {"core:webview", kWebviewDefault, kWebviewOther},
    {"core:window", kWindowDefault, kWindowOther},
}};

constexpr auto kCoreDefaultMembers = std::to_array<std::string_view>({
    "core:path:default",
    "core:event:default",
    "core:window:default",
    "core:webview:default",
    "core:app:default",
    "core:image:default",
    "core:resources:default",
    "core:menu:default",
    "core:tray:default",
});

}  // namespace

std::span<const BuiltinCommandGroup> builtin_command_groups() { return kBuiltinGroups; }

std::span<const std::string_view> core_default_members() { return kCoreDefaultMembers; }

}  // namespace config::permissions
