// URL patterns: the three remote grant patterns, canonicalisation of literal text, and the
// syntax that is refused.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "config/build_settings.h"
#include "platform/url/url.h"
#include "platform/url/url_pattern.h"

namespace {

using platform::url::compile_url_pattern;
using platform::url::parse;
using platform::url::url_pattern_matches;
using platform::url::UrlPattern;

// The error is streamed only when the expectation fails, so error() is not read on a pattern that
// compiled. The failure is not fatal: the caller goes on with a default-constructed pattern.
UrlPattern must_compile(std::string_view source) {
  auto pattern = compile_url_pattern(source);
  EXPECT_TRUE(pattern.has_value()) << source << ": " << pattern.error();
  return pattern ? *pattern : UrlPattern{};
}

// An address that does not parse fails the test and also counts as no match. Without that
// expectation, a mistyped address would satisfy a caller that expects false.
bool matches(const UrlPattern& pattern, std::string_view address) {
  const auto url = parse(address);
  EXPECT_TRUE(url.has_value()) << address;
  return url && url_pattern_matches(pattern, *url);
}

std::string https(std::string_view host) { return "https://" + std::string(host); }

class GrantPatterns : public testing::Test {
 protected:
  const std::string app = std::string(build_settings::app_host);
  const std::string other = std::string(build_settings::other_host);
  const std::string domain = std::string(build_settings::platform_domain);
  // Members are initialised in declaration order, so the host strings above must stay above the
  // patterns built from them.
  const UrlPattern app_pattern = must_compile(https(app));
  const UrlPattern other_pattern = must_compile(https(other));
  const UrlPattern subdomain_pattern = must_compile("https://*." + domain);
};

TEST_F(GrantPatterns, Components) {
  for (const UrlPattern* p : {&app_pattern, &other_pattern, &subdomain_pattern}) {
    EXPECT_EQ(p->protocol.source, "https");
    EXPECT_EQ(p->username.source, "*");
    EXPECT_EQ(p->password.source, "*");
    // An empty port means the scheme's default port only, unlike the "*" given to the other
    // omitted components. This is why the address table below accepts ":443" and refuses ":8443".
    EXPECT_EQ(p->port.source, "");
    EXPECT_EQ(p->pathname.source, "*");
    EXPECT_EQ(p->search.source, "*");
    EXPECT_EQ(p->hash.source, "*");
  }
  EXPECT_EQ(app_pattern.hostname.source, app);
  EXPECT_EQ(other_pattern.hostname.source, other);
  EXPECT_EQ(subdomain_pattern.hostname.source, "*." + domain);
  // source() gives back the text that was compiled, without the wildcards filled in for omitted
  // components.
  EXPECT_EQ(app_pattern.source(), https(app));
  EXPECT_EQ(subdomain_pattern.source(), "https://*." + domain);
}

TEST_F(GrantPatterns, AddressesAgainstTheThreeGrants) {
  struct Case {
    std::string address;
    bool app;
    bool other;
    bool subdomain;
  };
  // The subdomain pattern needs a dot before the domain, so the bare domain and "evil" joined
  // directly to it both fail, while "a.b." passes because the wildcard spans dots. The match also
  // runs to the end of the host, so the domain followed by ".evil.example" fails. Credentials,
  // path, query and fragment do not affect a grant, but another scheme does, "wss" included.
  const Case cases[] = {
      {https(app), true, false, true},
      {https(app) + ":443/", true, false, true},
      {https(app) + ":8443/", false, false, false},
      {"http://" + app + "/", false, false, false},
      {"wss://" + app + "/", false, false, false},
      {https(other) + "/x", false, true, true},
      {https(domain) + "/", false, false, false},
      {"https://evil" + domain + "/", false, false, false},
      {"https://a.b." + domain + "/", false, false, true},
      {"https://deep.a.b." + domain + ":443/", false, false, true},
      {https(domain) + ".evil.example/", false, false, false},
      {https(app) + "/app/orvane?standalone=1&sv=1.0.0.2#top", true, false, true},
      {https(app) + "/any/path/?q=a b#frag", true, false, true},
      {"https://user:secret@" + app + "/", true, false, true},
      {"https://user@" + app + "/", true, false, true},
      {"https://" + std::string(1, char(std::toupper(app[0]))) + app.substr(1) + "/", true, false,
       true},
  };
  // Expectations rather than assertions let every row run, and the streamed address tells which
  // one failed.
  for (const Case& c : cases) {
    EXPECT_EQ(matches(app_pattern, c.address), c.app) << c.address;
    EXPECT_EQ(matches(other_pattern, c.address), c.other) << c.address;
    EXPECT_EQ(matches(subdomain_pattern, c.address), c.subdomain) << c.address;
  }
}

TEST(UrlPattern, LiteralTextIsCanonicalised) {
  // Scheme and host are lower-cased, 443 is dropped as the default port of https, and a lone "/"
  // becomes "*", so this pattern covers every path on the host.
  const UrlPattern upper = must_compile("HTTPS://App.Example.COM:443/");
  EXPECT_EQ(upper.protocol.source, "https");
  EXPECT_EQ(upper.hostname.source, "app.example.com");
  EXPECT_EQ(upper.port.source, "");
  EXPECT_EQ(upper.pathname.source, "*");

  // The two escaped bytes are UTF-8 for ß. It keeps its own Punycode form instead of becoming
  // "ss", and the wildcard label stays outside the conversion. The address goes through the same
  // mapping, so its upper-case "FA" still matches.
  const UrlPattern idn = must_compile("https://*.fa\xC3\x9F.example");
  EXPECT_EQ(idn.hostname.source, "*.xn--fa-hia.example");
  EXPECT_TRUE(matches(idn, "https://www.FA\xC3\x9F.example/"));

  // Literal spaces become %20 in all three components while "*" stays a wildcard, and the stored
  // sources leave out the leading "?" and "#". In the matching address the wildcard takes "c/d",
  // so it crosses slashes. The second address has a fitting path and fails on its query alone.
  const UrlPattern encoded = must_compile("https://x.example/a b/*/end?q=a b#f g");
  EXPECT_EQ(encoded.pathname.source, "/a%20b/*/end");
  EXPECT_EQ(encoded.search.source, "q=a%20b");
  EXPECT_EQ(encoded.hash.source, "f%20g");
  EXPECT_TRUE(matches(encoded, "https://x.example/a b/c/d/end?q=a b#f g"));
  EXPECT_FALSE(matches(encoded, "https://x.example/a b/c/end?q=other#f g"));

  // A delimiter with nothing after it counts as an omitted component: it matches anything, not
  // just an empty query or fragment.
  EXPECT_EQ(must_compile("https://x.example?#").search.source, "*");
  EXPECT_EQ(must_compile("https://x.example?#").hash.source, "*");
  EXPECT_EQ(must_compile("https://x.example/").pathname.source, "*");
}

TEST(UrlPattern, LiteralComponentsMatchExactly) {
  const UrlPattern port = must_compile("https://x.example:8443");
  EXPECT_EQ(port.port.source, "8443");
  EXPECT_TRUE(matches(port, "https://x.example:8443/"));
  EXPECT_FALSE(matches(port, "https://x.example/"));

  // The wildcard also accepts an address without a port, which the literal port above refuses.
  const UrlPattern any_port = must_compile("https://x.example:*");
  EXPECT_TRUE(matches(any_port, "https://x.example:8443/"));
  EXPECT_TRUE(matches(any_port, "https://x.example/"));

  // The wildcard may match nothing, as in "/app/", and the query and fragment are compared
  // separately from the path. Matching starts at the beginning of the path, so "/app/" further
  // along does not count.
  const UrlPattern path = must_compile("https://x.example/app/*");
  EXPECT_TRUE(matches(path, "https://x.example/app/"));
  EXPECT_TRUE(matches(path, "https://x.example/app/a/b?c#d"));
  EXPECT_FALSE(matches(path, "https://x.example/other/app/"));

  // Naming a user leaves the password open, but an address without credentials has an empty
  // username, which differs from "me".
  const UrlPattern user = must_compile("https://me@x.example");
  EXPECT_EQ(user.username.source, "me");
  EXPECT_EQ(user.password.source, "*");
  EXPECT_TRUE(matches(user, "https://me:pw@x.example/"));
  EXPECT_FALSE(matches(user, "https://you@x.example/"));
  EXPECT_FALSE(matches(user, "https://x.example/"));

  // Only the scheme is open here; the last address has an accepted scheme and fails on its host.
  const UrlPattern any_scheme = must_compile("*://x.example");
  EXPECT_TRUE(matches(any_scheme, "http://x.example/"));
  EXPECT_TRUE(matches(any_scheme, "wss://x.example/"));
  EXPECT_FALSE(matches(any_scheme, "http://y.example/"));
}

TEST(UrlPattern, UnsupportedSyntaxIsRefused) {
  struct Case {
    std::string_view source;
    std::string_view reason;
  };
  // Where a character stands decides its meaning: "?" after "*" or inside the fragment is a
  // modifier, not the start of a query. "%2e" counts as a dot segment although it is encoded, and
  // 65536 is one above the highest port.
  const Case cases[] = {
      {"https://:sub.example", "named groups are not supported"},
      {"https://x.example/:id", "named groups are not supported"},
      {"https://x.example/(\\d+)", "regular-expression groups are not supported"},
      {"https://x.example/(a)", "regular-expression groups are not supported"},
      {"https://{www.}?x.example", "groups are not supported"},
      {"https://x.example/*?", "modifiers are not supported"},
      {"https://x.example/a+", "modifiers are not supported"},
      {"https://x.example/**", "modifiers are not supported"},
      {"https://x.example/#a?b", "modifiers are not supported"},
      {"https://x.example/a\\*", "escapes are not supported"},
      {"https://[::1]", "IPv6 hostnames are not supported"},
      {"x.example", "a scheme followed by \"://\" is required"},
      {"https:/x.example", "a scheme followed by \"://\" is required"},
      {"https://", "a hostname is required"},
      {"https://a@b@x.example", "more than one '@' in the authority"},
      {"https://x.example:8x", "invalid port"},
      {"https://x.example:65536", "port out of range"},
      {"https://x y.example", "invalid hostname"},
      {"https://x.example/a/../b", "dot segments in the pathname are not supported"},
      {"https://x.example/%2e/b", "dot segments in the pathname are not supported"},
      {"ht_tp://x.example", "invalid scheme"},
  };
  for (const Case& c : cases) {
    const auto pattern = compile_url_pattern(c.source);
    // This has to be fatal because error() is read next, and a pattern that compiled holds no
    // error.
    ASSERT_FALSE(pattern.has_value()) << c.source;
    EXPECT_EQ(pattern.error(),
              "URL pattern \"" + std::string(c.source) + "\": " + std::string(c.reason));
  }
}

}  // namespace
