#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "config/build_settings.h"
#include "config/permissions/grant_resolution.h"
#include "config/permissions/grant_table.h"
#include "config/permissions/manifests.h"
#include "config/permissions/permission_tables.h"
#include "platform/acl/permission_authority.h"

namespace {

using platform::acl::CommandGrant;
using platform::acl::LocalOrigin;
using platform::acl::PermissionAuthority;
using platform::acl::PermissionEntry;
using platform::acl::RemoteOrigin;

const PermissionAuthority& authority() {
  static const auto built = config::build_permission_authority();
  if (!built) ADD_FAILURE() << built.error();
  return **built;
}

std::string module_of(const std::string& key) {
  if (!key.starts_with("plugin:")) return "";
  return key.substr(7, key.find('|') - 7);
}

TEST(GrantTable, Has112KeysInByteOrderWithTheSameFourGrants) {
  const auto& grants = authority().grants;
  ASSERT_EQ(grants.size(), 112u);
  const std::vector<std::string> patterns{
      "https://" + std::string(build_settings::app_host),
      "https://" + std::string(build_settings::other_host),
      "https://*." + std::string(build_settings::platform_domain),
  };
  std::string previous;
  for (const auto& [key, list] : grants) {
    SCOPED_TRACE(key);
    EXPECT_LT(previous, key);
    previous = key;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<LocalOrigin>(list[0].origin));
    for (std::size_t i = 1; i < 4; ++i) {
      ASSERT_TRUE(std::holds_alternative<RemoteOrigin>(list[i].origin));
      EXPECT_EQ(std::get<RemoteOrigin>(list[i].origin).pattern.source(), patterns[i - 1]);
    }
    for (const CommandGrant& grant : list) {
      ASSERT_EQ(grant.window_globs.size(), 3u);
      EXPECT_EQ(grant.window_globs[0].source, "main");
      EXPECT_EQ(grant.window_globs[1].source, "vemra-battle-*");
      EXPECT_EQ(grant.window_globs[2].source, "private-*");
      EXPECT_TRUE(grant.webview_globs.empty());
      EXPECT_FALSE(grant.scope_id.has_value());
    }
  }
}

TEST(GrantTable, CountsPerModule) {
  std::map<std::string, int> per_module;
  for (const auto& [key, list] : authority().grants) ++per_module[module_of(key)];
  const std::map<std::string, int> expected{
      {"", 20},    {"app", 8},       {"event", 4}, {"image", 5},   {"menu", 22},
      {"path", 8}, {"resources", 1}, {"tray", 12}, {"webview", 4}, {"window", 28},
  };
  EXPECT_EQ(per_module, expected);
}

// Written out independently of the command lists: these names reach pages and must not drift.
TEST(GrantTable, KeysAreExactlyTheGrantedNames) {
  const std::map<std::string, std::string> granted{
      {"",
       "kifo_devtools kifo_private_window kifo_set_options tts_available tts_speak tts_stop "
       "vemra_app_ready vemra_gate_open vemra_gate_show vemra_open_app_window vemra_open_window "
       "vemra_signin_forget vemra_signin_forget_here vemra_signin_mint vemra_signin_share "
       "vemra_signin_state vemra_update_begin vemra_update_chunk vemra_update_install "
       "vemra_window_ctl"},
      {"app",
       "bundle_type identifier name register_listener remove_listener shell_version "
       "supports_multiple_windows version"},
      {"event", "emit emit_to listen unlisten"},
      {"image", "from_bytes from_path new rgba size"},
      {"menu",
       "append create_default get insert is_checked is_enabled items new popup prepend remove "
       "remove_at set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
       "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text"},
      {"path", "basename dirname extname is_absolute join normalize resolve resolve_directory"},
      {"resources", "close"},
      {"tray",
       "get_by_id new remove_by_id set_icon set_icon_as_template set_icon_with_as_template "
       "set_menu set_show_menu_on_left_click set_temp_dir_path set_title set_tooltip "
       "set_visible"},
      {"webview", "get_all_webviews internal_toggle_devtools webview_position webview_size"},
      {"window",
       "activity_name available_monitors current_monitor cursor_position get_all_windows "
       "inner_position inner_size internal_toggle_maximize is_always_on_top is_closable "
       "is_decorated is_enabled is_focused is_fullscreen is_maximizable is_maximized "
       "is_minimizable is_minimized is_resizable is_visible monitor_from_point outer_position "
       "outer_size primary_monitor scale_factor scene_identifier theme title"},
  };
  std::set<std::string> expected;
  for (const auto& [module, names] : granted) {
    std::istringstream words(names);
    for (std::string name; words >> name;) {
      expected.insert(module.empty() ? name : "plugin:" + module + "|" + name);
    }
  }
  std::set<std::string> actual;
  for (const auto& [key, list] : authority().grants) actual.insert(key);
  EXPECT_EQ(actual, expected);
}

TEST(GrantTable, LeavesTheNotGrantedBuiltinCommandsOut) {
  int not_granted = 0;
  for (const auto& [manifest_key, manifest] : authority().manifests) {
    if (!manifest_key.starts_with("core:")) continue;
    const auto& members = manifest.default_group->permissions;
    for (const auto& [id, entry] : manifest.permissions) {
      if (!id.starts_with("allow-") ||
          std::find(members.begin(), members.end(), id) != members.end()) {
        continue;
      }
      ++not_granted;
      const std::string key =
          "plugin:" + manifest_key.substr(5) + "|" + entry.commands_allowed.at(0);
      EXPECT_FALSE(authority().grants.contains(key)) << key;
    }
  }
  EXPECT_EQ(not_granted, 71);
  for (const char* key :
       {"plugin:window|close", "plugin:window|create", "plugin:window|set_size",
        "plugin:window|unminimize", "plugin:webview|print", "plugin:webview|create_webview_window",
        "plugin:app|app_hide", "plugin:app|set_dock_visibility"}) {
    EXPECT_FALSE(authority().grants.contains(key)) << key;
  }
}

TEST(PermissionAuthority, CompanionTablesAreEmptyAndAppCommandsAreChecked) {
  EXPECT_TRUE(authority().denied_commands.empty());
  EXPECT_TRUE(authority().command_scopes.empty());
  EXPECT_TRUE(authority().global_scopes.empty());
  EXPECT_TRUE(authority().check_app_commands);
}

TEST(Manifests, ElevenKeysInByteOrder) {
  std::vector<std::string> keys;
  for (const auto& [key, manifest] : authority().manifests) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "__app-acl__", "core", "core:app", "core:event", "core:image", "core:menu",
                      "core:path", "core:resources", "core:tray", "core:webview", "core:window"}));
}

TEST(Manifests, CommandAndDefaultGroupCounts) {
  struct Row {
    const char* key;
    std::size_t commands;
    std::optional<std::size_t> default_members;
  };
  const Row rows[] = {
      {"__app-acl__", 20, std::nullopt},
      {"core", 0, 9},
      {"core:app", 15, 8},
      {"core:event", 4, 4},
      {"core:image", 5, 5},
      {"core:menu", 22, 22},
      {"core:path", 8, 8},
      {"core:resources", 1, 1},
      {"core:tray", 12, 12},
      {"core:webview", 18, 4},
      {"core:window", 78, 28},
  };
  std::size_t total = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const auto& manifest = authority().manifests.at(row.key);
    EXPECT_EQ(manifest.permissions.size(), 2 * row.commands);
    EXPECT_TRUE(manifest.groups.empty());
    total += manifest.permissions.size();
    ASSERT_EQ(manifest.default_group.has_value(), row.default_members.has_value());
    if (!manifest.default_group) continue;
    EXPECT_EQ(manifest.default_group->identifier, "default");
    EXPECT_EQ(manifest.default_group->description, "");
    EXPECT_EQ(manifest.default_group->permissions.size(), *row.default_members);
    if (std::string(row.key) == "core") continue;
    for (const std::string& member : manifest.default_group->permissions) {
      EXPECT_TRUE(member.starts_with("allow-")) << member;
      EXPECT_TRUE(manifest.permissions.contains(member)) << member;
    }
  }
  EXPECT_EQ(total, 366u);
}

TEST(Manifests, CoreDefaultGroupNamesTheNineGroupsInOrder) {
  EXPECT_EQ(authority().manifests.at("core").default_group->permissions,
            (std::vector<std::string>{
                "core:path:default", "core:event:default", "core:window:default",
                "core:webview:default", "core:app:default", "core:image:default",
                "core:resources:default", "core:menu:default", "core:tray:default"}));
}

TEST(Manifests, EveryPermissionNamesOneCommandByTheIdentifierRule) {
  for (const auto& [manifest_key, manifest] : authority().manifests) {
    for (const auto& [id, entry] : manifest.permissions) {
      SCOPED_TRACE(manifest_key + " " + id);
      EXPECT_EQ(entry.identifier, id);
      EXPECT_EQ(entry.commands_allowed.size() + entry.commands_denied.size(), 1u);
      EXPECT_FALSE(entry.description || entry.scope_allowed || entry.scope_denied ||
                   entry.platforms || entry.version);
      const bool allow = !entry.commands_allowed.empty();
      std::string command = allow ? entry.commands_allowed[0] : entry.commands_denied[0];
      EXPECT_FALSE(command.empty());
      std::replace(command.begin(), command.end(), '_', '-');
      EXPECT_EQ(id, (allow ? "allow-" : "deny-") + command);
    }
  }
}

TEST(Manifests, AppManifestHoldsTwentyAllowsThenTwentyDenies) {
  const auto& app = authority().manifests.at("__app-acl__");
  EXPECT_FALSE(app.default_group.has_value());
  std::vector<std::string> ids;
  for (const auto& [id, entry] : app.permissions) ids.push_back(id);
  ASSERT_EQ(ids.size(), 40u);
  EXPECT_EQ(ids.front(), "allow-kifo-devtools");
  EXPECT_EQ(ids[19], "allow-vemra-window-ctl");
  EXPECT_EQ(ids[20], "deny-kifo-devtools");
  EXPECT_EQ(ids.back(), "deny-vemra-window-ctl");

  const PermissionEntry& forget = app.permissions.at("allow-vemra-signin-forget");
  EXPECT_EQ(forget.commands_allowed, std::vector<std::string>{"vemra_signin_forget"});
  EXPECT_TRUE(forget.commands_denied.empty());
  const PermissionEntry& here = app.permissions.at("allow-vemra-signin-forget-here");
  EXPECT_EQ(here.commands_allowed, std::vector<std::string>{"vemra_signin_forget_here"});
  const PermissionEntry& deny = app.permissions.at("deny-vemra-signin-forget-here");
  EXPECT_TRUE(deny.commands_allowed.empty());
  EXPECT_EQ(deny.commands_denied, std::vector<std::string>{"vemra_signin_forget_here"});
}

}  // namespace

namespace {

TEST(GrantResolution, RefusesReferencesThatDoNotResolve) {
  const auto manifests = config::permissions::build_manifests();
  const std::pair<const char*, const char*> rows[] = {
      {"__app-acl__:default", "no default permission group __app-acl__:default"},
      {"core:nothing:default", "unknown permission manifest core:nothing"},
      {"__app-acl__:allow-nothing", "unknown permission __app-acl__:allow-nothing"},
      {"__app-acl__:deny-tts-stop", "deny permission __app-acl__:deny-tts-stop cannot be granted"},
      {"allow-tts-stop", "permission reference without manifest: allow-tts-stop"},
  };
  for (const auto& [reference, error] : rows) {
    const std::vector<std::string> references{reference};
    const auto keys = config::permissions::resolve_allowed_keys(manifests, references);
    ASSERT_FALSE(keys.has_value()) << reference;
    EXPECT_EQ(keys.error(), error);
  }
  const std::vector<std::string> one{"core:app:allow-version", "__app-acl__:allow-tts-stop"};
  EXPECT_EQ(*config::permissions::resolve_allowed_keys(manifests, one),
            (std::vector<std::string>{"plugin:app|version", "tts_stop"}));
}

TEST(GrantTableBuild, PatternThatDoesNotCompileStopsTheBuild) {
  config::permissions::GrantedCapability capability = config::permissions::granted_capability();
  capability.remote_patterns.push_back("https://(a|b).example");
  const std::vector<std::string> keys{"tts_stop"};
  const auto table = config::permissions::build_grant_table(capability, keys);
  ASSERT_FALSE(table.has_value());
  EXPECT_TRUE(table.error().starts_with("URL pattern \"https://(a|b).example\": "))
      << table.error();
}

}  // namespace
