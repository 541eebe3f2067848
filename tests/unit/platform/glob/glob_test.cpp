// Window-label globs: whole-label, case-sensitive matching with `*`.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/glob/glob.h"

namespace {

using platform::glob::compile_glob;
using platform::glob::Glob;
using platform::glob::glob_matches;

// Compiles and matches in one step. A pattern that does not compile is reported as a failure and
// counts as no match, so the glob is dereferenced only when it exists.
bool matches(std::string_view pattern, std::string_view label) {
  const auto glob = compile_glob(pattern);
  EXPECT_TRUE(glob.has_value()) << pattern;
  return glob && glob_matches(*glob, label);
}

TEST(Glob, WindowLabelGlobsOfTheGrants) {
  struct Case {
    std::string_view label;
    bool main;
    bool battle;
    bool private_window;
  };
  // The star also stands for nothing, so "vemra-battle-" matches, but "vemra-battle" lacks the
  // final dash and does not. It crosses a slash too, as "vemra-battle-a/b" shows.
  const Case cases[] = {
      {"main", true, false, false},
      {"Main", false, false, false},
      {"main ", false, false, false},
      {"mai", false, false, false},
      {"vemra-battle-", false, true, false},
      {"vemra-battle-42", false, true, false},
      {"vemra-battle-a/b", false, true, false},
      {"Vemra-battle-1", false, false, false},
      {"vemra-battle", false, false, false},
      {"private-", false, false, true},
      {"private-x", false, false, true},
      {"vemra-game", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches("main", c.label), c.main) << c.label;
    EXPECT_EQ(matches("vemra-battle-*", c.label), c.battle) << c.label;
    EXPECT_EQ(matches("private-*", c.label), c.private_window) << c.label;
  }
}

TEST(Glob, StarsAnywhere) {
  struct Case {
    std::string_view pattern;
    std::string_view label;
    bool expected;
  };
  // The fixed parts may not share characters: "ab*ba" needs at least four, so "aba" fails although
  // it starts with ab and ends with ba. Likewise "a*a" needs two.
  const Case cases[] = {
      {"*", "", true},          {"*", "any/thing", true},   {"**", "x", true},
      {"*-end", "a-end", true}, {"*-end", "-end", true},    {"*-end", "a-end-x", false},
      {"a*b*c", "abc", true},   {"a*b*c", "a-b-b-c", true}, {"a*b*c", "acb", false},
      {"ab*ba", "aba", false},  {"a*a", "a", false},        {"a*a", "aa", true},
      {"x*y*x", "xyx", true},   {"x*y*x", "xyyx", true},    {"x*y*x", "xy", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches(c.pattern, c.label), c.expected) << c.pattern << " vs " << c.label;
  }
}

// A backslash does not escape the star. The pattern a\* means "a", a backslash and then anything,
// so it matches a\xyz and not "a*".
TEST(Glob, OtherMetacharactersAreLiteral) {
  EXPECT_TRUE(matches("a?c", "a?c"));
  EXPECT_FALSE(matches("a?c", "abc"));
  EXPECT_TRUE(matches("[ab]", "[ab]"));
  EXPECT_FALSE(matches("[ab]", "a"));
  EXPECT_TRUE(matches("a\\*", "a\\xyz"));
  EXPECT_FALSE(matches("a\\*", "a*"));
}

TEST(Glob, KeepsItsSource) {
  const Glob glob = *compile_glob("vemra-battle-*");
  EXPECT_EQ(glob.source, "vemra-battle-*");
}

}  // namespace
