/*
 * Checks how a request body becomes a command payload and how deeply nested JSON is refused.
 * json_nesting_depth is tested on its own first; payload_from_body is then tested just at, and
 * beyond, the limit it sets. The last test covers empty, binary and malformed bodies.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/shell/bridge/payload_limits.h"

namespace {

using namespace platform::shell::bridge;

// A depth of 3 gives `[[[]]]`, which is valid JSON as long as the depth is at least 1.
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(PayloadLimits, NestingDepthCountsBracketsOutsideStringsOnly) {
  struct Case {
    const char* text;
    std::size_t depth;
  };
  // Both kinds of bracket count alike, and the result is the deepest point, not the total:
  // `[{},{},[]]` has depth 2. In `{"a":"]]]}}}[","b":[]}` the brackets in the string are skipped,
  // leaving the object and the empty array, so 2 again.
  const Case cases[] = {
      {"", 0},
      {"12", 0},
      {"{}", 1},
      {"[1,[2,{\"a\":[3]}]]", 4},
      {"[{},{},[]]", 2},
      {"\"[[[{{{\"", 0},
      {"{\"a\":\"]]]}}}[\",\"b\":[]}", 2},
      // An escaped quote does not end the string; an escaped backslash before one does.
      {"[\"\\\"[[[\"]", 1},
      {"[\"\\\\\",[[]]]", 3},
      {"[\"\\u005b[[\"]", 1},
      // Closing brackets first do not make later ones count less.
      {"]]]}}[[", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_nesting_depth(c.text), c.depth) << c.text;
  }
}

TEST(PayloadLimits, ArgumentsUpToTheDepthLimitAreParsedDeeperOnesRefused) {
  auto at_limit = payload_from_body(bytes_of(nested_arrays(kMaxArgumentsDepth)), false);
  ASSERT_TRUE(at_limit) << at_limit.error();
  EXPECT_TRUE(std::get<nlohmann::json>(*at_limit).is_array());

  // The object is one level itself, so its array may use only the limit less one.
  std::string object_at_limit =
      "{\"event\":\"x\",\"payload\":" + nested_arrays(kMaxArgumentsDepth - 1) + "}";
  EXPECT_TRUE(payload_from_body(bytes_of(object_at_limit), false));

  // The last body is never closed, yet the error is about depth and not syntax, so the depth must
  // be checked before the text is parsed.
  for (const std::string& deep :
       {nested_arrays(kMaxArgumentsDepth + 1),
        "{\"event\":\"x\",\"payload\":" + nested_arrays(kMaxArgumentsDepth) + "}",
        nested_arrays(150000), std::string(300000, '[')}) {
    auto refused = payload_from_body(bytes_of(deep), false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), kArgumentsTooDeep);
  }
}

TEST(PayloadLimits, BodiesOtherwise) {
  // An empty body is accepted and stands for null, not for a syntax error.
  auto empty = payload_from_body({}, false);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(std::get<nlohmann::json>(*empty).is_null());

  auto text = payload_from_body(bytes_of(R"({"s":"[[[[","n":1})"), false);
  ASSERT_TRUE(text);
  EXPECT_EQ(std::get<nlohmann::json>(*text), (nlohmann::json{{"s", "[[[["}, {"n", 1}}));

  // Bytes are not JSON: no depth to check.
  std::vector<std::uint8_t> brackets = bytes_of(std::string(2000, '['));
  // With the flag set, the body is passed on byte for byte.
  auto bytes = payload_from_body(brackets, true);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(*bytes), brackets);

  // The explicit lengths keep the NUL bytes. `{"a":1}` takes 7 bytes, so the 12 include the NUL
  // and `junk`; a parser that stopped at the NUL would wrongly accept the object before it.
  for (const std::string& broken :
       {std::string("\xff{"), std::string("{\"a\":1}\0junk", 12), std::string("1\0", 2)}) {
    auto refused = payload_from_body(bytes_of(broken), false);
    ASSERT_FALSE(refused) << broken;
    EXPECT_EQ(refused.error(), "the command's arguments are not valid JSON") << broken;
  }
}

}  // namespace
