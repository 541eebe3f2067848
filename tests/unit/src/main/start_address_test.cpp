#include "src/main/start_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

constexpr std::string_view kBuiltin = "https://app.example.ir/app/orvane?standalone=1&sv=1.0.0.2";

TEST(StartAddress, TakesTheFirstArgumentOnlyWhenItIsHttpsOnTheSameHost) {
  struct Case {
    std::vector<std::string> items;
    std::string expected;
  };
  const std::string builtin(kBuiltin);
  const Case cases[] = {
      {{"vemra-orvane"}, builtin},
      {{}, builtin},
      {{"vemra-orvane", "https://app.example.ir/other"}, "https://app.example.ir/other"},
      {{"vemra-orvane", "https://user:pw@app.example.ir:8443/p/q?x=1#frag"},
       "https://user:pw@app.example.ir:8443/p/q?x=1#frag"},
      {{"vemra-orvane", "HTTPS://APP.example.IR/Path"}, "HTTPS://APP.example.IR/Path"},
      {{"vemra-orvane", "  https://app.example.ir/x \n"}, "  https://app.example.ir/x \n"},
      {{"vemra-orvane", "https://app.example.ir./x"}, builtin},  // host text differs
      {{"vemra-orvane", "http://app.example.ir/"}, builtin},
      {{"vemra-orvane", "https://other.example.ir/"}, builtin},
      {{"vemra-orvane", "https://x.app.example.ir/"}, builtin},
      {{"vemra-orvane", "wss://app.example.ir/"}, builtin},
      {{"vemra-orvane", "app.example.ir/x"}, builtin},
      {{"vemra-orvane", ""}, builtin},
      {{"vemra-orvane", "https://[::1"}, builtin},
      {{"vemra-orvane", "--vemra-signout=1"}, builtin},
      {{"vemra-orvane", "--new", "https://app.example.ir/x"}, builtin},
      {{"vemra-orvane", "https://app.example.ir/\xff"}, builtin},  // not valid UTF-8
      {{"vemra-orvane", "https://app.example.ir/x", "more"}, "https://app.example.ir/x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_start_address(c.items, kBuiltin), c.expected)
        << (c.items.size() > 1 ? c.items[1] : "(none)");
  }
}

TEST(StartAddress, BuiltInAddressFallsBackToItselfAndMatchesItsHost) {
  const std::string builtin(build_settings::builtin_start_address);
  EXPECT_EQ(choose_start_address(std::vector<std::string>{"p", "nonsense"}), builtin);
  const std::string same_host = "https://" + std::string(build_settings::app_host) + "/y";
  EXPECT_EQ(choose_start_address(std::vector<std::string>{"p", same_host}), same_host);
  // A built-in address that does not parse leaves nothing to compare with.
  EXPECT_EQ(choose_start_address(std::vector<std::string>{"p", "https://a.b/"}, "https://[x"),
            "https://[x");
}

}  // namespace
}  // namespace orvane
