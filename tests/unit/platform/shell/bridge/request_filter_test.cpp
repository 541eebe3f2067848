/*
 * Checks the content rules that block requests to the IPC scheme. The rules are produced as JSON
 * from the permission authority, parsed, and their address patterns applied with std::regex. The
 * first rule concerns child frames; the second blocks unless the top document's address matches
 * one of its patterns.
 */
#include "platform/shell/bridge/request_filter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "config/build_settings.h"
#include "config/permissions/permission_tables.h"

namespace {

using namespace platform::shell::bridge;

// The rule syntax's regular expressions are a subset of ECMAScript's.
bool admits(const std::string& rule, const std::string& address) {
  // A search matches anywhere in the address, so the patterns must anchor themselves. Otherwise an
  // admitted address inside another one's query would pass.
  return std::regex_search(address, std::regex(rule, std::regex::ECMAScript | std::regex::icase));
}

TEST(RequestFilter, FramesAndUngrantedTopDocumentsAreBlocked) {
  auto authority = config::build_permission_authority();
  ASSERT_TRUE(authority.has_value());
  const auto rules = nlohmann::json::parse(bridge_request_rules(authority->get(), "vemra-ipc"));
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0]["trigger"]["url-filter"], "^vemra-ipc:");
  EXPECT_EQ(rules[0]["trigger"]["load-context"], nlohmann::json::array({"child-frame"}));
  EXPECT_EQ(rules[1]["action"]["type"], "block");

  // These are the exceptions to the block: an address that matches any of them is admitted.
  const std::vector<std::string> tops = rules[1]["trigger"]["unless-top-url"];
  auto admitted = [&](const std::string& address) {
    for (const std::string& rule : tops) {
      if (admits(rule, address)) return true;
    }
    return false;
  };
  // The hosts come from the build settings, so the table holds for whatever hosts are configured.
  const std::string app(build_settings::app_host), other(build_settings::other_host),
      domain(build_settings::platform_domain);
  // A port such as `:8443` is refused after the host but is harmless text in the path. User
  // information before the host is allowed. Subdomains of the platform domain are admitted, the
  // bare domain is not, and `evil` put directly before it does not make a subdomain.
  const std::pair<std::string, bool> cases[] = {
      {"vemra-app://localhost/index.html", true},
      {"https://" + app + "/app/orvane?x=1", true},
      {"https://" + app + ":8443/", false},
      {"https://" + app + ":443x/", false},
      {"https://" + app + "/:8443/", true},
      {"https://x.y." + domain + "/", true},
      {"https://user:pw@" + other + "/", true},
      {"https://" + domain + "/", false},
      {"http://" + app + "/", false},
      {"https://evil.example/", false},
      {"https://" + app + ".evil.example/", false},
      {"https://evil.example/?https://" + app + "/", false},
      {"https://evil" + domain + "/", false},
      {"vemra-app://evil/", false},
  };
  for (const auto& [address, expected] : cases) EXPECT_EQ(admitted(address), expected) << address;
}

TEST(RequestFilter, NoAuthorityAdmitsNoTopDocument) {
  const auto rules = nlohmann::json::parse(bridge_request_rules(nullptr, "vemra-ipc"));
  // The key has to be absent altogether: without exceptions the rule applies under every top
  // document.
  EXPECT_FALSE(rules[1]["trigger"].contains("unless-top-url"));
}

}  // namespace
