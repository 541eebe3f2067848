/*
 * Puts byte strings, written as hex escapes, through the UTF-8 check and the white-space trimmer.
 */
#include "shared-signin/src/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace signin {
namespace {

TEST(Utf8ValidTest, AcceptsWellFormedOnly) {
  EXPECT_TRUE(utf8_valid(""));
  EXPECT_TRUE(utf8_valid("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
  // The explicit length makes this one NUL byte; the bare literal would be read as an empty
  // string.
  EXPECT_TRUE(utf8_valid(std::string("\0", 1)));
  // \xc0\xaf and \xe0\x80\xaf are overlong forms of '/', \xed\xa0\x80 is a surrogate, and
  // \xf4\x90\x80\x80 lies just past U+10FFFF. \xc3 and \xe2\x82 stop before their sequence is
  // complete.
  for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80",
                          "\xf4\x90\x80\x80", "\x80", "\xe2\x82"})
    EXPECT_FALSE(utf8_valid(bad)) << bad;
}

TEST(TrimUnicodeSpaceTest, TrimsWhiteSpaceProperty) {
  EXPECT_EQ(trim_unicode_space(" \t\n\v\f\r42\xc2\x85\xc2\xa0\xe2\x80\xa8\xe3\x80\x80"), "42");
  EXPECT_EQ(trim_unicode_space("  a b  "), "a b");
  EXPECT_EQ(trim_unicode_space(" \n "), "");
  EXPECT_EQ(trim_unicode_space("\xe2\x80\x8b"
                               "a"),
            "\xe2\x80\x8b"
            "a");  // zero width: not space
  // Invalid UTF-8 does not make the trimmer fail: the bad byte counts as text and is kept.
  EXPECT_EQ(trim_unicode_space(" \xff "), "\xff");
}

}  // namespace
}  // namespace signin
