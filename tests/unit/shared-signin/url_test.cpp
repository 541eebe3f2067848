/*
 * Tests how the address that hands a session to the browser is put together. same_site_path
 * reduces an address to its path, query and fragment, percent_encode makes a value fit for a
 * query, and session_handoff_url joins the ticket and that path to the platform origin. The final
 * test sends the built-in start address through the whole chain.
 */
#include "shared-signin/src/url.h"

#include <gtest/gtest.h>

#include <string>

#include "config/build_settings.h"

namespace signin {
namespace {

TEST(PercentEncodeTest, KeepsUnreservedAndEncodesEveryOtherByte) {
  EXPECT_EQ(percent_encode(""), "");
  EXPECT_EQ(percent_encode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(percent_encode("/"), "%2F");
  EXPECT_EQ(percent_encode(" "), "%20");
  EXPECT_EQ(percent_encode("\xc3\xa9"), "%C3%A9");
  // The length is given because the text contains a NUL, which must come out as %00 and not end
  // the string.
  EXPECT_EQ(percent_encode(std::string("a\0+&=?#%\xff", 9)), "a%00%2B%26%3D%3F%23%25%FF");
}

struct PathCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class SameSitePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SameSitePathTest, KeepsPathQueryAndFragment) {
  EXPECT_EQ(same_site_path(GetParam().input), GetParam().expected);
}

// Everything up to the host is dropped, then the leading run of slashes and backslashes shrinks to
// a single slash, since a browser reads //name as another host. Tabs and line breaks go too, so
// they can't hide a second slash: /, tab, /evil.example gives /evil.example. Backslashes further
// in stay. The search for :// covers the query as well, hence /y for scheme_in_query.
INSTANTIATE_TEST_SUITE_P(
    Table, SameSitePathTest,
    testing::Values(
        PathCase{"full", "https://h.example/app/x?a=1#f", "/app/x?a=1#f"},
        PathCase{"host_alone", "https://h.example", "/"},
        PathCase{"query_only", "https://h.example?x=1", "/?x=1"},
        PathCase{"fragment_only", "https://h.example#top", "/#top"},
        PathCase{"double_solidus", "https://h.example//a//b", "/a//b"},
        PathCase{"many_solidi", "https://h.example////a", "/a"},
        PathCase{"absolute_path", "/already/path", "/already/path"},
        PathCase{"relative_path", "relative/path", "/path"}, PathCase{"empty", "", "/"},
        PathCase{"no_separator", "plain", "/"}, PathCase{"only_solidi", "//", "/"},
        PathCase{"scheme_in_query", "/p?u=https://x.example/y", "/y"},
        PathCase{"trimmed", " \t\xe2\x80\x83https://h.example/p \n", "/p"},
        PathCase{"reverse_solidus", "https://h.example/\\evil.example/x", "/evil.example/x"},
        PathCase{"mixed_solidi", "https://h.example\\/\\/\\evil", "/evil"},
        PathCase{"lone_reverse_solidus", "https://h.example/\\", "/"},
        PathCase{"inner_reverse_solidus", "https://h.example/a\\\\b", "/a\\\\b"},
        PathCase{"tab_between_solidi", "https://h.example/\t/evil.example", "/evil.example"},
        PathCase{"line_breaks", "https://h.example/\r\n/ev\nil?q=\t1", "/evil?q=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ? and = inside next are encoded, so they can't be taken for part of the outer query; a space
// becomes %20, not a plus.
TEST(SessionHandoffUrlTest, EncodesTicketAndNext) {
  EXPECT_EQ(session_handoff_url("t k/1", "/a?b=c"),
            std::string(build_settings::platform_origin) +
                "/api/sso/session?ticket=t%20k%2F1&next=%2Fa%3Fb%3Dc");
}

TEST(SessionHandoffUrlTest, BuiltInStartAddress) {
  const std::string next = same_site_path(build_settings::builtin_start_address);
  EXPECT_EQ(next, "/app/orvane?standalone=1&sv=1.0.0.2");
  const std::string url = session_handoff_url("ticket", next);
  EXPECT_TRUE(url.starts_with(std::string(build_settings::platform_origin) + "/api/sso/session?"));
  // The & before sv must arrive as %26; left plain, it would end next and make sv a parameter of
  // its own.
  EXPECT_TRUE(url.ends_with("next=%2Fapp%2Forvane%3Fstandalone%3D1%26sv%3D1.0.0.2")) << url;
}

}  // namespace
}  // namespace signin
