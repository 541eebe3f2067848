/*
 * Checks which grants a command call matches, given its key, its window label and the address of
 * its page, mostly against the authority that the program's own configuration builds. The table
 * tests go through check(), which parses and classifies an address before calling check_command,
 * and then grant_indexes(), which turns the matched grants back into positions. That authority is
 * built once and shared read-only, so a test that needs other tables fills a PermissionAuthority
 * of its own. The last two suites cover classify_origin and split_module_command, which sort the
 * origin and take the key apart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/build_settings.h"
#include "config/permissions/permission_tables.h"
#include "platform/acl/module_command.h"
#include "platform/acl/origin_class.h"
#include "platform/acl/permission_check.h"
#include "platform/url/url.h"

namespace {

using platform::acl::check_command;
using platform::acl::CommandCall;
using platform::acl::OriginClass;
using platform::acl::PermissionAuthority;

// The function-local static is built on the first call and the same object is returned from then
// on. grant_indexes() depends on that: it subtracts addresses, which only works while the matches
// and the list belong to one authority.
const PermissionAuthority& authority() {
  static const auto built = config::build_permission_authority();
  if (!built) ADD_FAILURE() << built.error();
  return **built;
}

// Joins the parts as they stand, so a port can travel in `host`: https(kApp + ":8443", "/x") puts
// it between the name and the path.
std::string https(std::string_view host, std::string_view rest = "/") {
  return "https://" + std::string(host) + std::string(rest);
}

const std::string kApp(build_settings::app_host);
const std::string kOther(build_settings::other_host);
const std::string kDomain(build_settings::platform_domain);
// Scheme and host together make this address local; DecisionTable has a row with the same scheme
// and another host, which is refused.
const std::string kLocalPage = "vemra-app://localhost/index.html";

// The check for a page at `address` (classified as the bridge does) in window `label`.
std::expected<platform::acl::MatchedGrants, std::string> check(std::string_view label,
                                                               const std::string& address,
                                                               std::string_view key) {
  auto url = platform::url::parse(address);
  EXPECT_TRUE(url.has_value()) << address;
  // The text differs from the refusal that DecisionTable compares with, so an address that fails
  // to parse cannot pass for an expected refusal.
  if (!url) return std::unexpected("unparsed");
  // Both labels get the same value here; WebviewLabelDoesNotAdmitWithoutWebviewGlobs covers the
  // case where they differ. The call points at the local `url`, which therefore has to live until
  // check_command returns.
  const CommandCall call{.key = key,
                         .window_label = label,
                         .webview_label = label,
                         .origin = platform::acl::classify_origin(*url),
                         .page_address = &*url};
  return check_command(authority(), call);
}

// Indexes of the matched grants in the key's grant list.
std::vector<std::size_t> grant_indexes(std::string_view key,
                                       const platform::acl::MatchedGrants& matched) {
  // The key must have an entry in the table, because the iterator is used at once. DecisionTable
  // keeps to this by testing results without grants through empty() instead of coming here.
  const auto& list = authority().grants.find(key)->second;
  std::vector<std::size_t> indexes;
  // The matches are pointers into the list's own storage, so the distance from its first element
  // is the index. If the check handed out pointers to copies, the subtraction would mean nothing.
  for (const auto* grant : matched)
    indexes.push_back(static_cast<std::size_t>(grant - list.data()));
  return indexes;
}

TEST(PermissionCheck, DecisionTable) {
  struct Row {
    const char* what;
    std::string label;
    std::string address;
    std::string key;
    // An empty list is a third outcome, not a refusal: the call passes although no grant matched.
    // The channel fetch rows expect it, even for vemra-game on example.org, a label and a host
    // that no grant admits in the other rows.
    std::optional<std::vector<std::size_t>> grants;  // nothing: refused
  };
  using G = std::vector<std::size_t>;
  // The rows show what each index stands for: 0 admits the local page, 1 the app host, 2 the other
  // host and 3 https hosts below kDomain. So the app host gives {1, 3}, while "a.b." + kDomain
  // gives only {3}. The dot counts: kDomain itself and "evil" + kDomain are refused. Port 443 is
  // the https default and changes nothing, but 8443 is refused, as are http and wss. Labels and
  // keys must match exactly, including case and trailing blanks.
  const Row rows[] = {
      {"app host in main", "main", https(kApp, "/app/orvane"), "vemra_app_ready", G{1, 3}},
      {"other host", "main", https(kOther), "tts_speak", G{2, 3}},
      {"not-granted module command", "main", https(kApp), "plugin:window|close", std::nullopt},
      {"battle prefix alone", "vemra-battle-", https(kApp), "vemra_open_window", G{1, 3}},
      {"battle label", "vemra-battle-7", https(kApp), "vemra_open_window", G{1, 3}},
      {"private prefix alone", "private-", https(kApp), "plugin:window|title", G{1, 3}},
      {"main in another case", "Main", https(kApp), "vemra_app_ready", std::nullopt},
      {"main with a suffix", "main2", https(kApp), "vemra_app_ready", std::nullopt},
      {"default secondary label", "vemra-game", https(kApp), "vemra_app_ready", std::nullopt},
      {"speech in vemra-game", "vemra-game", https(kApp), "tts_speak", std::nullopt},
      {"empty label", "", https(kApp), "vemra_app_ready", std::nullopt},
      {"port 443 written out", "main", https(kApp + ":443", "/x"), "vemra_app_ready", G{1, 3}},
      {"another port", "main", https(kApp + ":8443", "/x"), "vemra_app_ready", std::nullopt},
      {"plain http", "main", "http://" + kApp + "/", "vemra_app_ready", std::nullopt},
      {"wss", "main", "wss://" + kApp + "/", "vemra_app_ready", std::nullopt},
      {"sub-subdomain", "main", https("a.b." + kDomain), "vemra_signin_state", G{3}},
      {"the domain itself", "main", https(kDomain), "vemra_signin_state", std::nullopt},
      {"domain text without a dot", "main", https("evil" + kDomain), "vemra_signin_state",
       std::nullopt},
      {"domain as a prefix", "main", https(kDomain + ".example"), "vemra_signin_state",
       std::nullopt},
      {"path, query and fragment", "main", https(kApp, "/a/b?c=1&d#frag"), "vemra_window_ctl",
       G{1, 3}},
      {"credentials in the address", "main", "https://u:p@" + kApp + "/", "vemra_window_ctl",
       G{1, 3}},
      {"misspelt key", "main", https(kApp), "vemra_app_redy", std::nullopt},
      {"upper-case key", "main", https(kApp), "VEMRA_APP_READY", std::nullopt},
      {"trailing blank", "main", https(kApp), "vemra_app_ready ", std::nullopt},
      {"module in another case", "main", https(kApp), "plugin:App|version", std::nullopt},
      {"module key with a third part", "main", https(kApp), "plugin:app|version|x", std::nullopt},
      {"empty key", "main", https(kApp), "", std::nullopt},
      {"local page in main", "main", kLocalPage, "vemra_app_ready", G{0}},
      {"local page, battle window", "vemra-battle-1", kLocalPage, "plugin:event|listen", G{0}},
      {"local page in vemra-game", "vemra-game", kLocalPage, "vemra_app_ready", std::nullopt},
      {"local scheme, other host", "main", "vemra-app://evil/index.html", "vemra_app_ready",
       std::nullopt},
      {"channel fetch, remote", "main", https(kApp), "plugin:__channel__|fetch", G{}},
      {"channel fetch, vemra-game", "vemra-game", https("example.org"), "plugin:__channel__|fetch",
       G{}},
      {"channel fetch, local", "main", kLocalPage, "plugin:__channel__|fetch", G{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto result = check(row.label, row.address, row.key);
    if (!row.grants) {
      // ASSERT rather than EXPECT, since error() may be read only when there is no value. It ends
      // the whole test, so the rows after a failing one are not tried.
      ASSERT_FALSE(result.has_value());
      // The key appears in the message unchanged. The empty key therefore leaves two blanks in a
      // row: "Command  not allowed by ACL".
      EXPECT_EQ(result.error(), "Command " + row.key + " not allowed by ACL");
      continue;
    }
    ASSERT_TRUE(result.has_value()) << result.error();
    if (row.grants->empty()) {
      EXPECT_TRUE(result->empty());
    } else {
      EXPECT_EQ(grant_indexes(row.key, *result), *row.grants);
    }
  }
}

// Walks the whole table, so a key added to the configuration is covered without a new row. It also
// fixes the layout of each list: a key whose grants are missing or stand in another order fails
// here, and the indexes in DecisionTable would no longer hold for it.
TEST(PermissionCheck, EveryKeyPassesForTheAppHostAndTheLocalPageInMain) {
  for (const auto& [key, list] : authority().grants) {
    SCOPED_TRACE(key);
    const auto remote = check("main", https(kApp, "/app/orvane?standalone=1"), key);
    ASSERT_TRUE(remote.has_value()) << remote.error();
    EXPECT_EQ(grant_indexes(key, *remote), (std::vector<std::size_t>{1, 3}));
    const auto local = check("main", kLocalPage, key);
    ASSERT_TRUE(local.has_value()) << local.error();
    EXPECT_EQ(grant_indexes(key, *local), (std::vector<std::size_t>{0}));
  }
}

// The window label vemra-game fits no window glob, while the webview label main would fit one. The
// refusal shows that the webview label is not tried against window globs, so a webview cannot
// borrow the rights of a window by its name.
TEST(PermissionCheck, WebviewLabelDoesNotAdmitWithoutWebviewGlobs) {
  auto url = platform::url::parse(https(kApp));
  ASSERT_TRUE(url);
  const CommandCall call{.key = "vemra_app_ready",
                         .window_label = "vemra-game",
                         .webview_label = "main",
                         .origin = OriginClass::remote,
                         .page_address = &*url};
  EXPECT_FALSE(check_command(authority(), call).has_value());
}

// A remote grant is matched against the page's address, so without one there is nothing to match,
// even for a label and a key that are otherwise granted. resolve_access yields nothing, and
// check_command turns that into the usual refusal text.
TEST(PermissionCheck, RemoteCallWithoutAnAddressIsRefused) {
  const CommandCall call{.key = "vemra_app_ready",
                         .window_label = "main",
                         .webview_label = "main",
                         .origin = OriginClass::remote,
                         .page_address = nullptr};
  EXPECT_FALSE(platform::acl::resolve_access(authority(), call).has_value());
  EXPECT_EQ(check_command(authority(), call).error(), "Command vemra_app_ready not allowed by ACL");
}

TEST(PermissionCheck, ResolveAccessYieldsTheMatchingGrantsOrNothing) {
  auto url = platform::url::parse(https(kOther));
  ASSERT_TRUE(url);
  CommandCall call{.key = "plugin:path|join",
                   .window_label = "private-x",
                   .webview_label = "private-x",
                   .origin = OriginClass::remote,
                   .page_address = &*url};
  // private-x satisfies the label globs and the other host satisfies grants 2 and 3. This
  // lower-level call returns an empty optional-like result on a miss, without the message that
  // check_command adds.
  const auto access = platform::acl::resolve_access(authority(), call);
  ASSERT_TRUE(access.has_value());
  EXPECT_EQ(grant_indexes(call.key, *access), (std::vector<std::size_t>{2, 3}));
  // The module part is one the table knows but the command is not, so knowing the module alone
  // admits nothing.
  call.key = "plugin:path|nothing";
  EXPECT_FALSE(platform::acl::resolve_access(authority(), call).has_value());
}

// Asks only whether some grant would accept the page's origin, with neither label nor key
// involved. The answers agree with DecisionTable: subdomains pass, while kDomain itself, port 8443
// and plain http do not.
TEST(PermissionCheck, SomeGrantAdmitsTheOriginWhateverTheLabel) {
  const std::pair<std::string, bool> cases[] = {
      {kLocalPage, true},
      {https(kApp, "/any/path"), true},
      {https(kOther), true},
      {https("x.y." + kDomain), true},
      {https(kApp + ":8443"), false},
      {https(kDomain), false},
      {"http://" + kApp + "/", false},
      {https("evil.example"), false},
      {"vemra-app://evil/", false},
  };
  for (const auto& [address, admitted] : cases) {
    const auto url = platform::url::parse(address);
    ASSERT_TRUE(url) << address;
    EXPECT_EQ(platform::acl::some_grant_admits_origin(authority(),
                                                      platform::acl::classify_origin(*url), &*url),
              admitted)
        << address;
  }
  // As with a full check, a remote origin without an address matches no grant.
  EXPECT_FALSE(platform::acl::some_grant_admits_origin(authority(), OriginClass::remote, nullptr));
}

// The switch and the denied table are off and empty in the program's tables; the check still
// honours them.
TEST(PermissionCheck, DeniedTableAndAppCommandSwitch) {
  PermissionAuthority custom;
  custom.grants.emplace("vemra_app_ready", std::vector<platform::acl::CommandGrant>{});
  custom.grants.at("vemra_app_ready")
      .push_back({.origin = platform::acl::LocalOrigin{},
                  .window_globs = {*platform::glob::compile_glob("main")}});
  // No page address is given: unlike a remote call, a local one is admitted without it.
  CommandCall call{.key = "vemra_app_ready",
                   .window_label = "main",
                   .webview_label = "main",
                   .origin = OriginClass::local};
  EXPECT_TRUE(check_command(custom, call).has_value());

  // The entry carries no grants at all, yet the key is refused although custom.grants still admits
  // it. Being listed as denied is enough, and it outranks a matching grant.
  custom.denied_commands.emplace("vemra_app_ready", std::vector<platform::acl::CommandGrant>{});
  EXPECT_EQ(check_command(custom, call).error(), "Command vemra_app_ready not allowed by ACL");
  // Emptied again so that the checks below depend on the switch alone.
  custom.denied_commands.clear();

  custom.check_app_commands = false;
  call.key = "tts_stop";  // no entry: passes only because local shell commands are unchecked
  const auto unchecked = check_command(custom, call);
  ASSERT_TRUE(unchecked.has_value());
  EXPECT_TRUE(unchecked->empty());
  // The switch covers only keys without a module: a "plugin:" key without an entry is still
  // refused for a local page.
  call.key = "plugin:app|version";
  EXPECT_FALSE(check_command(custom, call).has_value());
  call.key = "tts_stop";
  // The same key that just passed is refused once the call is remote, so turning the switch off
  // opens nothing to remote pages.
  call.origin = OriginClass::remote;
  EXPECT_FALSE(check_command(custom, call).has_value());
}

TEST(ClassifyOrigin, LocalOnlyForTheEmbeddedFileSchemeAndHost) {
  struct Row {
    const char* address;
    OriginClass expected;
  };
  const Row rows[] = {
      {"vemra-app://localhost/index.html", OriginClass::local},
      {"vemra-app://localhost", OriginClass::local},
      {"vemra-app://localhost/app/settings?x#y", OriginClass::local},
      {"VEMRA-APP://localhost/", OriginClass::local},
      {"vemra-app://localhost.evil/", OriginClass::remote},
      {"vemra-app://other/", OriginClass::remote},
      {"vemra-app:localhost", OriginClass::remote},
      {"https://localhost/", OriginClass::remote},
      {"http://localhost/index.html", OriginClass::remote},
      {"vemra-ipc://localhost/", OriginClass::remote},
      {"about:blank", OriginClass::remote},
  };
  for (const Row& row : rows) {
    auto url = platform::url::parse(row.address);
    ASSERT_TRUE(url.has_value()) << row.address;
    EXPECT_EQ(platform::acl::classify_origin(*url), row.expected) << row.address;
  }
}

// "plugin:window|set_size|extra" splits into window and set_size, and the rest is dropped. The
// permission check does not lean on this to accept such keys: DecisionTable expects
// "plugin:app|version|x" to be refused. A missing bar or an empty part still gives a pair with an
// empty string; only a key without the exact lower-case prefix gives nothing.
TEST(SplitModuleCommand, ModuleUpToTheFirstBarCommandUpToTheNext) {
  struct Row {
    const char* key;
    std::optional<std::pair<std::string, std::string>> expected;
  };
  const Row rows[] = {
      {"plugin:app|version", std::pair{"app", "version"}},
      {"plugin:__channel__|fetch", std::pair{"__channel__", "fetch"}},
      {"plugin:window|set_size|extra", std::pair{"window", "set_size"}},
      {"plugin:window", std::pair{"window", ""}},
      {"plugin:|x", std::pair{"", "x"}},
      {"plugin:app|", std::pair{"app", ""}},
      {"vemra_app_ready", std::nullopt},
      {"Plugin:app|version", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const auto split = platform::acl::split_module_command(row.key);
    ASSERT_EQ(split.has_value(), row.expected.has_value());
    // The assertion above made both sides agree, so an empty split means an empty expectation,
    // which must not be dereferenced.
    if (!split) continue;
    EXPECT_EQ(split->module, row.expected->first);
    EXPECT_EQ(split->command, row.expected->second);
  }
}

}  // namespace
