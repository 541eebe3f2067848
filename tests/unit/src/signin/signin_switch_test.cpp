/*
 * Checks that shared sign-in is on unless the variable holds a lone 0 once white space is trimmed.
 */
#include "src/signin/signin_switch.h"

#include <gtest/gtest.h>

#include "tests/unit/src/main/env_guard.h"

namespace orvane {
namespace {

TEST(SigninSwitch, OffOnlyForATrimmedZero) {
  // Trimming covers Unicode blanks such as U+00A0 and U+3000 but only at the ends, so "0 0" stays
  // on. A stray 0xff byte is not a blank either.
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {std::nullopt, true}, {"0", false},     {" 0\n", false}, {"\u00a0\u30000\u2028", false},
      {"00", true},         {"false", true},  {"", true},      {"  ", true},
      {"1", true},          {"0 0", true},    {"\xff", true},  {"0\xff", true},
      {"0\v", false},       {"\v0\v", false},
  };
  for (const auto& [value, on] : cases) {
    EXPECT_EQ(signin_switch_on(value ? value->c_str() : nullptr), on) << value.value_or("(unset)");
    testing::EnvGuard env;
    env.set("VEMRA_SHARED_SIGNIN", value);
    EXPECT_EQ(shared_signin_enabled(), on) << value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace orvane
