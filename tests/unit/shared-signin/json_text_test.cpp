/*
 * Checks the JSON reader from the outside in: which texts are whole documents, how members and
 * elements are walked, and how strings and integers are decoded. Reading and decoding are separate
 * steps, so a document can be valid while one of its strings or numbers has no usable value. The
 * cases therefore test syntax through read_document alone and values through the functions applied
 * to its result.
 */
#include "shared-signin/src/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace signin::json {
namespace {

TEST(JsonTextTest, DocumentSyntax) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {"0", true},
      {"-0", true},
      {"-12.50e+3", true},
      {"1E-2", true},
      {"1e400", true},
      {"01", false},
      {"+1", false},
      {"1.", false},
      {".5", false},
      {"1e", false},
      {"-", false},
      {"true", true},
      {"nul", false},
      {"True", false},
      {R"("a\"\\\/\b\f\n\r\t\u00e9\uD800")", true},
      {R"("\x")", false},
      {R"("\u12g4")", false},
      {"\"a\nb\"", false},
      {"\"\xc3\xa9\"", true},
      {"\"\xff\"", false},
      {"\"unclosed", false},
      {R"({"a":1,"b":[],"c":{},"d":[{"e":null}]})", true},
      {" \t\r\n[ 1 , { \"a\" : 2 } ] \n", true},
      {"[1,]", false},
      {"[,1]", false},
      {R"({"a":1,})", false},
      {R"({"a"})", false},
      {R"({1:2})", false},
      {"[1}", false},
      {"{]", false},
      {"[[]", false},
      {"[] []", false},
      {"\f0", false},
      {"\xEF\xBB\xBF{}", false},
      {std::string("{}\0", 3), false},
      {std::string("[\"a\0\"]", 6), false},
      {"", false},
      {" ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(read_document(c.text).has_value(), c.ok) << c.text;
}

TEST(JsonTextTest, MembersElementsAndStrings) {
  const auto doc = read_document(R"({"a":"x","b":[1,"\u0041",{}],"a":"\ud83d\ude00","\ud800":1})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->kind, Kind::object);
  std::vector<std::optional<std::string>> names;
  // Returning true continues the walk. Both members called "a" are visited, and the name that
  // cannot be decoded arrives as nullopt instead of being left out.
  for_each_member(*doc, [&](const std::optional<std::string>& name, const Value&) {
    names.push_back(name);
    return true;
  });
  EXPECT_EQ(names, (std::vector<std::optional<std::string>>{"a", "b", "a", std::nullopt}));

  EXPECT_EQ(decode_string(*member(*doc, "a")), "\xF0\x9F\x98\x80");  // the last one counts
  const auto b = member(*doc, "b");
  ASSERT_TRUE(b);
  std::vector<std::string> elements;
  for_each_element(*b, [&](const Value& value) {
    elements.emplace_back(value.text);
    return true;
  });
  // An element's text is its source text: the string keeps its quotes and its escape, and is not
  // yet decoded to A.
  EXPECT_EQ(elements, (std::vector<std::string>{"1", R"("\u0041")", "{}"}));
  EXPECT_FALSE(member(*doc, "missing"));
  EXPECT_FALSE(member(*b, "a"));

  // Each one is half of a surrogate pair without its partner; being valid syntax, it fails only
  // when decoded.
  for (const std::string text : {R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"("\ud800x")"})
    EXPECT_FALSE(decode_string(*read_document(text))) << text;
  EXPECT_EQ(decode_string(*read_document(R"("\u0000\/")")), std::string("\0/", 2));
  EXPECT_FALSE(decode_string(*read_document("1")));
}

TEST(JsonTextTest, Integers) {
  EXPECT_EQ(integer_value(*read_document("-9223372036854775808")), INT64_MIN);
  EXPECT_EQ(integer_value(*read_document("9223372036854775807")), INT64_MAX);
  EXPECT_EQ(integer_value(*read_document("-0")), 0);
  // The first is one above INT64_MAX. 1.0 and 1e0 have whole values but are not written as
  // integers.
  for (const std::string text : {"9223372036854775808", "1.0", "1e0", "\"1\"", "null"})
    EXPECT_FALSE(integer_value(*read_document(text))) << text;
}

}  // namespace
}  // namespace signin::json
