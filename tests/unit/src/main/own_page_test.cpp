#include "src/main/own_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "config/build_settings.h"

namespace orvane {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::optional<platform::url::Url> url_of(const std::string& text) {
  auto parsed = platform::url::parse(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  if (!parsed) return std::nullopt;
  return *std::move(parsed);
}

// Called by the page itself: the caller's origin is the page's.
bool check(std::string_view label, const std::string& address) {
  return is_trusted_main_page(label, url_of(address), url_of(address));
}

TEST(IsTrustedMainPage, BuiltInHostOverHttpsInTheMainWindowOnly) {
  const std::string host(build_settings::app_host);
  struct Case {
    std::string label;
    std::string address;
    bool trusted;
  };
  const Case cases[] = {
      {"main", std::string(build_settings::builtin_start_address), true},
      {"main", "https://" + host + "/", true},
      {"main", "https://" + host + "/app/other?x=1#top", true},
      {"main", "https://" + host + "/auth/desktop/handoff?next=%2Fapp", true},
      {"main", "https://" + host + ":8443/app/orvane", true},
      {"main", "https://user:secret@" + host + "/", true},
      {"main", "HTTPS://" + upper(host) + "/app/orvane", true},
      {"main", "http://" + host + "/app/orvane", false},
      {"main", "wss://" + host + "/", false},
      {"main", "https://" + std::string(build_settings::other_host) + "/", false},
      {"main", "https://x." + std::string(build_settings::platform_domain) + "/", false},
      {"main", "https://" + std::string(build_settings::platform_domain) + "/", false},
      {"main", "https://" + host + ".evil.example/", false},
      {"main", "vemra-app://localhost/index.html", false},
      {"main", "about:blank", false},
      {"vemra-game", "https://" + host + "/app/orvane", false},
      {"vemra-battle-1", "https://" + host + "/app/orvane", false},
      {"private-1", "https://" + host + "/app/orvane", false},
      {"Main", "https://" + host + "/app/orvane", false},
      {"main ", "https://" + host + "/app/orvane", false},
      {"", "https://" + host + "/app/orvane", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check(c.label, c.address), c.trusted) << c.label << " " << c.address;
  }
}

TEST(IsTrustedMainPage, TheCallerMustBeThePageShown) {
  const std::string host(build_settings::app_host);
  const std::string own = std::string(build_settings::builtin_start_address);
  const std::string other_port = "https://" + host + ":8443/app/orvane";
  struct Case {
    std::string address;
    std::optional<std::string> caller;
    bool trusted;
  };
  const Case cases[] = {
      {own, "https://" + host, true},
      {other_port, "https://" + host + ":8443", true},
      {own, "https://" + host + ":8443", false},
      {other_port, "https://" + host, false},
      {own, "http://" + host, false},
      {own, "https://x." + std::string(build_settings::platform_domain), false},  // a frame
      {own, "https://evil.example", false},
      {own, std::nullopt, false},
  };
  for (const Case& c : cases) {
    auto caller = c.caller ? url_of(*c.caller) : std::nullopt;
    EXPECT_EQ(is_trusted_main_page("main", url_of(c.address), caller), c.trusted)
        << c.address << " called from " << c.caller.value_or("(none)");
  }
  EXPECT_FALSE(is_trusted_main_page("main", std::nullopt, url_of("https://" + host)));
}

}  // namespace
}  // namespace orvane
