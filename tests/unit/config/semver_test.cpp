#include "config/semver.h"

#include <gtest/gtest.h>

namespace {

using platform::shell::SemanticVersion;

struct Accepted {
  const char* text;
  SemanticVersion version;
};

TEST(SemanticVersion, AcceptsVersionsOfTheStandard) {
  const Accepted cases[] = {
      {"1.0.0", {1, 0, 0, "", ""}},
      {"0.0.0", {0, 0, 0, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"1.0.0-alpha.1+build.5", {1, 0, 0, "alpha.1", "build.5"}},
      {"1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
      {"1.0.0-x-y-z.--", {1, 0, 0, "x-y-z.--", ""}},
      {"1.0.0-alpha0.01a", {1, 0, 0, "alpha0.01a", ""}},
      {"1.0.0+001", {1, 0, 0, "", "001"}},
      {"1.0.0+build-1.x", {1, 0, 0, "", "build-1.x"}},
      {"1.2.3-beta+exp.sha.5114f85", {1, 2, 3, "beta", "exp.sha.5114f85"}},
      {"18446744073709551615.0.0", {18446744073709551615u, 0, 0, "", ""}},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = config::parse_semantic_version(c.text);
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(*parsed, c.version);
    EXPECT_EQ(parsed->to_string(), c.text);
  }
}

TEST(SemanticVersion, RejectsEverythingElse) {
  const char* const cases[] = {
      "",
      "1",
      "1.0",
      "1.0.0.0",
      "01.0.0",
      "1.01.0",
      "1.0.01",
      "v1.0.0",
      " 1.0.0",
      "1.0.0 ",
      "1 .0.0",
      "1.0.0-",
      "1.0.0+",
      "1.0.0-01",
      "1.0.0-alpha.",
      "1.0.0-.alpha",
      "1.0.0-a..b",
      "1.0.0+a..b",
      "1.0.0-a_b",
      "1.0.0+a+b",
      "1.0.0-alpha+",
      "-1.0.0",
      "1.-0.0",
      "+1.0.0",
      "1.0.x",
      "1..0",
      "1.0.0-\xc3\xa9",
      "18446744073709551616.0.0",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const auto parsed = config::parse_semantic_version(text);
    ASSERT_FALSE(parsed.has_value()) << parsed->to_string();
    EXPECT_TRUE(parsed.error().starts_with("invalid semantic version \"")) << parsed.error();
  }
}

TEST(SemanticVersion, RejectsEmbeddedNul) {
  using namespace std::string_view_literals;
  EXPECT_FALSE(config::parse_semantic_version("1.0.0\0"sv).has_value());
  EXPECT_FALSE(config::parse_semantic_version("1.0.0-a\0"sv).has_value());
}

}  // namespace
