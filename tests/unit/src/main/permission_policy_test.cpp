#include "src/main/permission_policy.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PermissionPolicy, HandlerOnlyForAddressesBeginningWithHttp) {
  const std::pair<std::string, std::optional<std::optional<std::string>>> cases[] = {
      {"https://app.example/app?x=1", std::optional<std::string>("app.example")},
      {"https://APP.Example:8443/", std::optional<std::string>("app.example")},
      {"https://[::1", std::optional<std::string>()},  // handler, but it denies everything
      {"httpfoo:bar", std::optional<std::string>()},   // parses, no host
      {"HTTPS://app.example/", std::nullopt},          // no handler
      {" https://app.example/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [start_address, expected] : cases) {
    const auto policy = permission_policy_for(start_address);
    ASSERT_EQ(policy.has_value(), expected.has_value()) << start_address;
    if (policy) {
      EXPECT_EQ(policy->allowed_host, *expected) << start_address;
    }
  }
}

TEST(PermissionPolicy, GrantsLocationAndMediaToTheAllowedHostOnly) {
  const std::optional<std::string> host = "app.example";
  struct Case {
    const char* page;
    std::optional<std::string> allowed;
    PermissionKind kind;
    bool granted;
  };
  const Case cases[] = {
      {"https://app.example/panel", host, PermissionKind::location, true},
      {"https://app.example/panel", host, PermissionKind::user_media, true},
      {"http://app.example:8080/other", host, PermissionKind::user_media, true},
      {"https://app.example/panel", host, PermissionKind::other, false},
      {"https://x.app.example/", host, PermissionKind::location, false},
      {"https://evil.example/", host, PermissionKind::user_media, false},
      {"about:blank", host, PermissionKind::location, false},
      {"data:text/html,hi", host, PermissionKind::location, false},
      {"not a url", host, PermissionKind::location, false},
      {"", host, PermissionKind::location, false},
      {"https://app.example/", std::nullopt, PermissionKind::location, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(permission_granted({c.page, false}, c.allowed, c.kind), c.granted)
        << c.page << " kind " << static_cast<int>(c.kind);
  }
}

TEST(PermissionPolicy, DeniesWhileAMainFrameLoadIsInFlight) {
  const std::optional<std::string> host = "app.example";
  for (const char* page : {"https://app.example/panel", "https://evil.example/", ""}) {
    for (PermissionKind kind : {PermissionKind::location, PermissionKind::user_media}) {
      EXPECT_FALSE(permission_granted({page, true}, host, kind)) << page;
    }
  }
}

}  // namespace
}  // namespace orvane
