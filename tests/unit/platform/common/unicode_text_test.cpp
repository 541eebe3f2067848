/*
 * Checks UTF-8 validation and the trimming of Unicode white space at both ends of a text.
 */
#include "platform/common/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::common {
namespace {

TEST(IsValidUtf8Test, AcceptsWellFormedOnly) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
  EXPECT_TRUE(is_valid_utf8(std::string("\0", 1)));
  // Among these are overlong forms of "/" (c0 af, e0 80 af), the surrogate U+D800 (ed a0 80) and
  // U+110000, one past the last code point (f4 90 80 80).
  for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80",
                          "\xf4\x90\x80\x80", "\x80", "\xe2\x82"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

TEST(TrimUnicodeSpaceTest, TrimsWhiteSpaceProperty) {
  EXPECT_EQ(trim_unicode_space(" \t\n\v\f\r42\xc2\x85\xc2\xa0\xe2\x80\xa8\xe3\x80\x80"), "42");
  EXPECT_EQ(trim_unicode_space("  a b  "), "a b");
  EXPECT_EQ(trim_unicode_space(" \n "), "");
  EXPECT_EQ(trim_unicode_space("\v0\v"), "0");
  EXPECT_EQ(trim_unicode_space("\xe2\x80\x8b"
                               "a"),
            "\xe2\x80\x8b"
            "a");  // zero width: not space
  // An invalid byte is kept and stops the trimming.
  EXPECT_EQ(trim_unicode_space(" \xff "), "\xff");
}

}  // namespace
}  // namespace platform::common
