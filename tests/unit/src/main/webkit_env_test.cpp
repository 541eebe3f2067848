/*
 * Checks that the WebKit defaults fill in only variables that are absent, and that set_env_one
 * overwrites whatever is there.
 */
#include "src/main/webkit_env.h"

#include <gtest/gtest.h>

#include "env_guard.h"

namespace orvane {
namespace {

std::optional<std::string> env(const char* name) {
  // getenv gives null for an unset variable, so unset becomes nullopt and stays distinct from an
  // empty value.
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(WebkitEnv, SetsAbsentVariablesAndKeepsPresentOnes) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "1"}, {"", ""}, {"0", "0"}, {"1", "1"}, {"\xff garbage", "\xff garbage"},
  };
  for (const auto& [before, after] : cases) {
    testing::EnvGuard guard;
    guard.set("WEBKIT_DISABLE_DMABUF_RENDERER", before);
    // The second variable starts unset in each row, which shows that a value kept for the first
    // does not stop the other default.
    guard.set("WEBKIT_DISABLE_COMPOSITING_MODE", std::nullopt);
    ASSERT_TRUE(apply_webkit_env_defaults());
    EXPECT_EQ(env("WEBKIT_DISABLE_DMABUF_RENDERER"), after) << before.value_or("(unset)");
    EXPECT_EQ(env("WEBKIT_DISABLE_COMPOSITING_MODE"), "1");
  }
}

TEST(WebkitEnv, SetEnvOneReplacesTheValue) {
  testing::EnvGuard guard;
  guard.set("VEMRA_TEST_SET_ENV_ONE", "0");
  ASSERT_TRUE(set_env_one("VEMRA_TEST_SET_ENV_ONE"));
  EXPECT_EQ(env("VEMRA_TEST_SET_ENV_ONE"), "1");
  // A name containing '=' cannot be set in the environment, and that failure must come back as
  // false.
  EXPECT_FALSE(set_env_one("BAD=NAME"));
}

}  // namespace
}  // namespace orvane
