/*
 * Checks the form of the invoke key, its comparison, and its place in the script given to pages.
 */
#include <gtest/gtest.h>

#include "platform/shell/bridge/invoke_key.h"
#include "platform/shell/bridge/page_api.h"

namespace {

using platform::shell::invoke_key;
using platform::shell::invoke_key_matches;

TEST(InvokeKey, SixtyFourHexDigitsStableForTheProcess) {
  const std::string& key = invoke_key();
  ASSERT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Comparing addresses shows that repeated calls return the same string object, not merely equal
  // text.
  EXPECT_EQ(&invoke_key(), &key);
  EXPECT_NE(key, std::string(64, '0'));
}

TEST(InvokeKey, OnlyTheExactKeyMatches) {
  const std::string& key = invoke_key();
  EXPECT_TRUE(invoke_key_matches(key));
  std::string other = key;
  // Changes only the last digit, so the length stays right and a comparison that stops early would
  // miss it.
  other.back() = other.back() == '0' ? '1' : '0';
  for (const std::string& candidate :
       {other, key.substr(0, 63), key + "0", std::string(), std::string(64, 'a')}) {
    EXPECT_FALSE(invoke_key_matches(candidate)) << candidate;
  }
}

TEST(PageApiScript, CarriesTheKeyInPlaceOfThePlaceholder) {
  const std::string& script = platform::shell::page_api_script();
  // The quotes are part of the search: the key must appear in the script as a complete string
  // literal.
  EXPECT_NE(script.find("\"" + invoke_key() + "\""), std::string::npos);
  EXPECT_EQ(script.find("@VEMRA_INVOKE_KEY@"), std::string::npos);
  EXPECT_NE(script.find("__VEMRA_SHELL__"), std::string::npos);
  EXPECT_EQ(&platform::shell::page_api_script(), &script);
}

}  // namespace
