// The parser's API: component getters, null versus empty components, failures and their
// error names, origins, bases, and byte strings that are not UTF-8.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "config/build_settings.h"
#include "platform/url/url.h"

namespace {

using platform::url::error_name;
using platform::url::Origin;
using platform::url::parse;
using platform::url::ParseError;
using platform::url::Url;

Url must_parse(std::string_view input, const Url* base = nullptr) {
  auto url = parse(input, base);
  EXPECT_TRUE(url.has_value()) << "input \"" << input << "\"";
  return url ? *url : Url{};
}

TEST(UrlParse, ComponentsOfAFullAddress) {
  const Url url = must_parse("HTTPS://us%65r:pa ss@EXAMPLE.com:8443/a/./b/../c?q=1 2#frag ment");
  EXPECT_EQ(url.href(), "https://us%65r:pa%20ss@example.com:8443/a/c?q=1%202#frag%20ment");
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.protocol(), "https:");
  EXPECT_EQ(url.username(), "us%65r");
  EXPECT_EQ(url.password(), "pa%20ss");
  EXPECT_EQ(url.host(), "example.com");
  EXPECT_EQ(url.hostname(), "example.com");
  EXPECT_EQ(url.host_and_port(), "example.com:8443");
  EXPECT_EQ(url.port(), 8443);
  EXPECT_EQ(url.port_text(), "8443");
  EXPECT_EQ(url.path(), "/a/c");
  EXPECT_EQ(url.pathname(), "/a/c");
  EXPECT_EQ(url.query(), "q=1%202");
  EXPECT_EQ(url.search(), "?q=1%202");
  EXPECT_EQ(url.fragment(), "frag%20ment");
  EXPECT_EQ(url.hash(), "#frag%20ment");
  EXPECT_TRUE(url.is_special());
  EXPECT_FALSE(url.has_opaque_path());
  EXPECT_EQ(url.origin(), (Origin{false, "https", "example.com", 8443}));
  EXPECT_EQ(url.origin().serialize(), "https://example.com:8443");
}

TEST(UrlParse, NullAndEmptyComponentsDiffer) {
  const Url empty = must_parse("https://x/?#");
  EXPECT_EQ(empty.query(), "");
  EXPECT_EQ(empty.fragment(), "");
  EXPECT_EQ(empty.search(), "");
  EXPECT_EQ(empty.hash(), "");
  EXPECT_EQ(empty.href(), "https://x/?#");

  const Url none = must_parse("https://x");
  EXPECT_EQ(none.query(), std::nullopt);
  EXPECT_EQ(none.fragment(), std::nullopt);
  EXPECT_EQ(none.path(), "/");

  const Url opaque = must_parse("mailto:someone@example.org");
  EXPECT_EQ(opaque.host(), std::nullopt);
  EXPECT_EQ(opaque.hostname(), "");
  EXPECT_EQ(opaque.username(), "");
  EXPECT_TRUE(opaque.has_opaque_path());
  EXPECT_EQ(opaque.path(), "someone@example.org");
  EXPECT_FALSE(opaque.is_special());

  const Url file = must_parse("file:///etc/hosts");
  EXPECT_EQ(file.host(), "");
  EXPECT_EQ(file.host_and_port(), "");
  EXPECT_EQ(file.path(), "/etc/hosts");
}

TEST(UrlParse, PortsAndDefaultPorts) {
  struct Case {
    std::string_view input;
    std::optional<std::uint16_t> port;
    std::string_view href;
  };
  const Case cases[] = {
      {"https://x:443/", std::nullopt, "https://x/"},
      {"https://x:0443/", std::nullopt, "https://x/"},
      {"http://x:443/", 443, "http://x:443/"},
      {"wss://x:443", std::nullopt, "wss://x/"},
      {"ftp://x:21", std::nullopt, "ftp://x/"},
      {"sc://x:443", 443, "sc://x:443"},
      {"https://x:/", std::nullopt, "https://x/"},
      {"https://x:65535", 65535, "https://x:65535/"},
      {"https://x:0", 0, "https://x:0/"},
  };
  for (const Case& c : cases) {
    const Url url = must_parse(c.input);
    EXPECT_EQ(url.port(), c.port) << c.input;
    EXPECT_EQ(url.href(), c.href) << c.input;
  }
}

TEST(UrlParse, HostForms) {
  struct Case {
    std::string_view input;
    std::string_view host;
  };
  const Case cases[] = {
      {"https://EXAMPLE.Com./", "example.com."},
      {"https://exam%70le.org", "example.org"},
      {"https://fa\xC3\x9F.example", "xn--fa-hia.example"},
      {"https://%F0%9F%98%80.com/", "xn--e28h.com"},
      {"https://-\xC3\xBC.com/", "xn----eha.com"},
      {"https://XN--ZCA.a%E3%80%82b/", "xn--zca.a.b"},
      {"https://\xD7\x90.\xD7\x91/", "xn--4db.xn--5db"},
      {"https://0x7f.1", "127.0.0.1"},
      {"https://0177.0.0.1", "127.0.0.1"},
      {"https://2130706433", "127.0.0.1"},
      {"https://127.1", "127.0.0.1"},
      {"https://[0:0:0:0:0:0:0:1]", "[::1]"},
      {"https://[1:0:0:2:0:0:0:3]", "[1:0:0:2::3]"},
      {"https://[::ffff:192.168.0.1]", "[::ffff:c0a8:1]"},
      {"sc://EXAMPLE.com", "EXAMPLE.com"},
      {"sc://fa\xC3\x9F", "fa%C3%9F"},
      {"sc://", ""},
      {"file://localhost/x", ""},
      {"file://LOCALHOST/x", ""},
  };
  for (const Case& c : cases) {
    const Url url = must_parse(c.input);
    EXPECT_EQ(url.host(), c.host) << c.input;
  }
}

TEST(UrlParse, FailuresNameTheirError) {
  struct Case {
    std::string_view input;
    ParseError error;
    std::string_view name;
  };
  const Case cases[] = {
      {"https://exa%23mple.org", ParseError::domain_to_ascii, "domain-to-ASCII"},
      {"https://xn--/", ParseError::domain_to_ascii, "domain-to-ASCII"},
      {"https://\xC2\xAD/", ParseError::domain_to_ascii, "domain-to-ASCII"},
      {"https://83.\xD7\x97\xD7\xA9\xD7\x99\xD7\xA6\xD7\x9F\xD7\xA0.ir/",
       ParseError::domain_to_ascii, "domain-to-ASCII"},
      {"https://a.xn--4db.1a/", ParseError::domain_to_ascii, "domain-to-ASCII"},
      {"sc://a<b/", ParseError::host_invalid_code_point, "host-invalid-code-point"},
      {"https://1.2.3.4.5", ParseError::ipv4_too_many_parts, "IPv4-too-many-parts"},
      {"https://1.2.3.09", ParseError::ipv4_non_numeric_part, "IPv4-non-numeric-part"},
      {"https://256.0.0.1", ParseError::ipv4_out_of_range_part, "IPv4-out-of-range-part"},
      {"https://1.2.65536", ParseError::ipv4_out_of_range_part, "IPv4-out-of-range-part"},
      {"https://[::1", ParseError::ipv6_unclosed, "IPv6-unclosed"},
      {"https://[:1]", ParseError::ipv6_invalid_compression, "IPv6-invalid-compression"},
      {"https://[1:2:3:4:5:6:7:8:9]", ParseError::ipv6_too_many_pieces, "IPv6-too-many-pieces"},
      {"https://[1::2::3]", ParseError::ipv6_multiple_compression, "IPv6-multiple-compression"},
      {"https://[1:x::]", ParseError::ipv6_invalid_code_point, "IPv6-invalid-code-point"},
      {"https://[1:2:3]", ParseError::ipv6_too_few_pieces, "IPv6-too-few-pieces"},
      {"https://[1:2:3:4:5:6:7:1.2.3.4]", ParseError::ipv4_in_ipv6_too_many_pieces,
       "IPv4-in-IPv6-too-many-pieces"},
      {"https://[::1.2.x.4]", ParseError::ipv4_in_ipv6_invalid_code_point,
       "IPv4-in-IPv6-invalid-code-point"},
      {"https://[::1.2.3.256]", ParseError::ipv4_in_ipv6_out_of_range_part,
       "IPv4-in-IPv6-out-of-range-part"},
      {"https://[::1.2.3]", ParseError::ipv4_in_ipv6_too_few_parts, "IPv4-in-IPv6-too-few-parts"},
      {"//example.org/", ParseError::missing_scheme_non_relative_url,
       "missing-scheme-non-relative-URL"},
      {"", ParseError::missing_scheme_non_relative_url, "missing-scheme-non-relative-URL"},
      {"https://", ParseError::host_missing, "host-missing"},
      {"https://user@/x", ParseError::host_missing, "host-missing"},
      {"https://:443", ParseError::host_missing, "host-missing"},
      {"https://x:65536", ParseError::port_out_of_range, "port-out-of-range"},
      {"https://x:99999999999999999999", ParseError::port_out_of_range, "port-out-of-range"},
      {"https://x:8a", ParseError::port_invalid, "port-invalid"},
  };
  for (const Case& c : cases) {
    const auto url = parse(c.input);
    ASSERT_FALSE(url.has_value()) << c.input << " parsed as " << url->href();
    EXPECT_EQ(url.error(), c.error) << c.input;
    EXPECT_EQ(error_name(url.error()), c.name) << c.input;
  }
}

TEST(UrlParse, RelativeToABase) {
  const Url base = must_parse("https://user:pw@example.org:8443/dir/page?q#f");
  struct Case {
    std::string_view input;
    std::string_view href;
  };
  const Case cases[] = {
      {"", "https://user:pw@example.org:8443/dir/page?q"},
      {"#g", "https://user:pw@example.org:8443/dir/page?q#g"},
      {"?r", "https://user:pw@example.org:8443/dir/page?r"},
      {"other", "https://user:pw@example.org:8443/dir/other"},
      {"../up", "https://user:pw@example.org:8443/up"},
      {"/abs", "https://user:pw@example.org:8443/abs"},
      {"\\abs", "https://user:pw@example.org:8443/abs"},
      {"//other.org/x", "https://other.org/x"},
      {"https:rel", "https://user:pw@example.org:8443/dir/rel"},
      {"http:x", "http://x/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(must_parse(c.input, &base).href(), c.href) << c.input;
  }
  const Url opaque = must_parse("data:text/plain,x");
  EXPECT_EQ(must_parse("#frag", &opaque).href(), "data:text/plain,x#frag");
  EXPECT_EQ(parse("rel", &opaque).error(), ParseError::missing_scheme_non_relative_url);
}

TEST(UrlParse, FilePathsAndDriveLetters) {
  const Url base = must_parse("file:///C:/dir/file");
  EXPECT_EQ(must_parse("file:c:\\foo\\bar").href(), "file:///c:/foo/bar");
  EXPECT_EQ(must_parse("file://C|/x").href(), "file:///C:/x");
  EXPECT_EQ(must_parse("/x", &base).href(), "file:///C:/x");
  EXPECT_EQ(must_parse("..\\..\\..", &base).href(), "file:///C:/");
  EXPECT_EQ(must_parse("/D:/y", &base).href(), "file:///D:/y");
  EXPECT_EQ(must_parse("D|/y", &base).href(), "file:///D:/y");
}

TEST(UrlParse, PathNormalisationAndOpaquePaths) {
  struct Case {
    std::string_view input;
    std::string_view href;
  };
  const Case cases[] = {
      {"https://x/a/%2e/b/%2E%2e/c", "https://x/a/c"},
      {"https://x/a/..", "https://x/"},
      {"https://x\\a\\b", "https://x/a/b"},
      {"sc://x/a\\b", "sc://x/a\\b"},
      {"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/"},
      {"web+demo:/path/..//not-a-host/", "web+demo:/.//not-a-host/"},
      {"sc:a b ?q", "sc:a b%20?q"},
      {"sc:\x01\x7F", "sc:%01%7F"},
      {"  \x01https://x/\t\na\r\x1F ", "https://x/a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(must_parse(c.input).href(), c.href) << c.input;
  }
}

TEST(UrlParse, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  EXPECT_EQ(must_parse("https://x/\xFF").pathname(), "/%EF%BF%BD");
  EXPECT_EQ(must_parse("https://x/\xC0\xAF").pathname(), "/%EF%BF%BD%EF%BF%BD");
  EXPECT_EQ(must_parse("https://x/?\xE2\x82").search(), "?%EF%BF%BD");
  EXPECT_EQ(must_parse("https://x/#\xED\xA0\x80").hash(), "#%EF%BF%BD%EF%BF%BD%EF%BF%BD");
  EXPECT_EQ(parse("https://\xFF/").error(), ParseError::domain_to_ascii);
  EXPECT_EQ(parse("https://%FF/").error(), ParseError::domain_to_ascii);
  const std::string with_nul("https://x/a\0b", 13);
  EXPECT_EQ(must_parse(with_nul).pathname(), "/a%00b");
}

TEST(UrlParse, Origins) {
  EXPECT_EQ(must_parse("https://x:443/").origin().serialize(), "https://x");
  EXPECT_EQ(must_parse("ws://x:81/").origin().serialize(), "ws://x:81");
  EXPECT_EQ(must_parse("blob:https://x:8443/uuid").origin().serialize(), "https://x:8443");
  EXPECT_TRUE(must_parse("blob:ftp://x/").origin().opaque);
  EXPECT_TRUE(must_parse("file:///x").origin().opaque);
  EXPECT_TRUE(must_parse("data:,x").origin().opaque);
  EXPECT_EQ(Origin{}.serialize(), "null");
}

TEST(UrlParse, BuiltinStartAddressAndHostComparison) {
  const Url start = must_parse(build_settings::builtin_start_address);
  EXPECT_EQ(start.scheme(), "https");
  EXPECT_EQ(start.host(), build_settings::app_host);
  EXPECT_EQ(start.href(), build_settings::builtin_start_address);
  EXPECT_EQ(start.origin().serialize(), build_settings::platform_origin);

  std::string upper = "HTTPS://";
  for (char c : build_settings::app_host) upper.push_back(char(std::toupper(c)));
  upper += ":443/other?x#y";
  const Url typed = must_parse(upper);
  EXPECT_EQ(typed.scheme(), start.scheme());
  EXPECT_EQ(typed.host(), start.host());
}

}  // namespace
