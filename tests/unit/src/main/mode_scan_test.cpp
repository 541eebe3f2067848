#include "src/main/mode_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(ModeScan, MatchesWholeItemsAnywhereAndPrefersTheStateMode) {
  struct Case {
    std::vector<std::string> items;
    StartMode mode;
  };
  const Case cases[] = {
      {{"vemra-orvane"}, StartMode::shell},
      {{}, StartMode::shell},
      {{"vemra-orvane", "--vemra-signin-state"}, StartMode::signin_state},
      {{"vemra-orvane", "--vemra-signout"}, StartMode::signout},
      {{"vemra-orvane", "https://x/", "--vemra-signout"}, StartMode::signout},
      {{"vemra-orvane", "--vemra-signout", "--vemra-signin-state"}, StartMode::signin_state},
      {{"vemra-orvane", "--vemra-signin-state", "--vemra-signout"}, StartMode::signin_state},
      {{"--vemra-signout"}, StartMode::signout},  // started under that name
      {{"--vemra-signin-state", "x"}, StartMode::signin_state},
      {{"vemra-orvane", "--vemra-signout=1"}, StartMode::shell},
      {{"vemra-orvane", "--vemra-signin-state=yes"}, StartMode::shell},
      {{"vemra-orvane", "--VEMRA-SIGNOUT"}, StartMode::shell},
      {{"vemra-orvane", "--vemra-signout "}, StartMode::shell},
      {{"vemra-orvane", "-vemra-signout"}, StartMode::shell},
      {{"vemra-orvane", "--vemra-sign"}, StartMode::shell},
      {{"/usr/bin/--vemra-signout"}, StartMode::shell},
      {{"vemra-orvane", "\xff\xfe", "--vemra-signout"}, StartMode::signout},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan_mode(c.items), c.mode) << (c.items.empty() ? "(empty)" : c.items.back());
  }
}

}  // namespace
}  // namespace orvane
