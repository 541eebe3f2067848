/*
 * Holds the command table and the permission configuration against each other in both directions.
 * Each row must be a distinct command of the app manifest and must be admitted for the main window
 * on the built-in start page; each command granted to pages must have a row or be listed as not
 * handled. Adding or removing a command therefore means changing the table, the permissions and
 * the expected count together.
 */
#include "src/main/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/build_settings.h"
#include "config/permissions/app_commands.h"
#include "config/permissions/manifests.h"
#include "config/permissions/permission_tables.h"
#include "platform/acl/permission_check.h"
#include "src/main/main_window.h"

namespace orvane {
namespace {

// The commands that the program's own manifest has permissions for.
std::set<std::string, std::less<>> app_manifest_commands() {
  const auto manifests = config::permissions::build_manifests();
  const auto app = manifests.find(config::permissions::kAppManifestKey);
  // Without the app's manifest the set is empty; the caller asserts against that first, so the
  // failure is one clear message and not one per row.
  if (app == manifests.end()) return {};
  // std::less<> allows lookups by string_view without building a std::string for each row.
  std::set<std::string, std::less<>> commands;
  for (const auto& [identifier, entry] : app->second.permissions) {
    commands.insert(entry.commands_allowed.begin(), entry.commands_allowed.end());
  }
  return commands;
}

TEST(CommandTable, EachRowIsADistinctCommandOfTheAppManifest) {
  const auto known = app_manifest_commands();
  ASSERT_FALSE(known.empty());
  std::set<std::string_view> seen;
  for (const CommandRow& row : command_table()) {
    EXPECT_TRUE(known.contains(row.name)) << row.name;
    // insert() reports false when the name is already in the set, which is how a duplicate row
    // shows up.
    EXPECT_TRUE(seen.insert(row.name).second) << "twice: " << row.name;
    EXPECT_NE(row.body, nullptr) << row.name;
  }
}

TEST(CommandTable, EachRowIsGrantedToTheMainWindowOnThePlatformHost) {
  const auto authority = config::build_permission_authority();
  ASSERT_TRUE(authority.has_value()) << authority.error();
  const auto page = platform::url::parse(build_settings::builtin_start_address);
  ASSERT_TRUE(page.has_value());
  for (const CommandRow& row : command_table()) {
    // Describes the call as one from a remote page in the main window. It holds only a pointer to
    // the parsed address, so `page` has to outlive the check.
    const platform::acl::CommandCall call{
        .key = row.name,
        .window_label = kMainWindowLabel,
        .webview_label = kMainWindowLabel,
        .origin = platform::acl::OriginClass::remote,
        .page_address = &*page,
    };
    const auto admitted = platform::acl::check_command(**authority, call);
    EXPECT_TRUE(admitted.has_value()) << admitted.error();
  }
}

TEST(CommandTable, EveryGrantedAppCommandHasARowButTheOtherApplicationsOwn) {
  // Granted to pages for the maker's other application; this program declines them.
  const std::set<std::string_view> not_handled = {"kifo_devtools", "kifo_private_window",
                                                  "kifo_set_options"};
  std::set<std::string_view> rows;
  for (const CommandRow& row : command_table()) rows.insert(row.name);
  for (std::string_view command : config::permissions::app_page_commands()) {
    // Exactly one of the two must hold. The test fails when a granted command has neither a row
    // nor an exception, and also when an excepted command gains a row.
    EXPECT_NE(rows.contains(command), not_handled.contains(command)) << command;
  }
  // The loop walks only the granted commands, so a row removed together with its grant would slip
  // past it. The count catches that, and also a row that was never granted to pages.
  EXPECT_EQ(rows.size(), 17u);
}

}  // namespace
}  // namespace orvane
