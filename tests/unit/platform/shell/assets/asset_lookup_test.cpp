/*
 * Checks how a request path is turned into candidate keys and how resolve_asset tries them in
 * order against an embedded store. Some tests use the built-in store, whose page also answers
 * unknown paths, and one fills a store of its own to tell the fallbacks apart. The last test
 * follows the address of the first page through parsing, origin and lookup.
 */
#include "platform/shell/assets/asset_lookup.h"

#include <gtest/gtest.h>

#include "config/embedded_asset_store.h"
#include "platform/acl/origin_class.h"
#include "platform/shell/native_window.h"
#include "platform/url/url.h"

namespace {

using platform::shell::asset_key_candidates;
using platform::shell::resolve_asset;

// The order is the path itself, the path with .html, its index.html and then the root page. A
// trailing slash goes before percent-decoding, so "/app/settings/" becomes "/app/settings" while
// "/a%2F" keeps its decoded slash as "/a/". Incomplete or invalid escapes such as "/%4" stay as
// written, and a decoded byte that is not UTF-8 becomes U+FFFD.
TEST(EmbeddedFilePaths, CandidateKeysInLookupOrder) {
  const struct {
    const char* path;
    std::array<std::string, 4> keys;
  } cases[] = {
      {"", {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/", {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/index.html", {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/index%2Ehtml",
       {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/index%2ehtml",
       {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/app/settings/",
       {"/app/settings", "/app/settings.html", "/app/settings/index.html", "/index.html"}},
      {"app", {"/app", "/app.html", "/app/index.html", "/index.html"}},
      {"//x", {"/x", "/x.html", "/x/index.html", "/index.html"}},
      {"/a%2F", {"/a/", "/a/.html", "/a//index.html", "/index.html"}},
      {"/%", {"/%", "/%.html", "/%/index.html", "/index.html"}},
      {"/%4", {"/%4", "/%4.html", "/%4/index.html", "/index.html"}},
      {"/%zz", {"/%zz", "/%zz.html", "/%zz/index.html", "/index.html"}},
      {"/%C3%A9", {"/\u00e9", "/\u00e9.html", "/\u00e9/index.html", "/index.html"}},
      {"/%FF", {"/\ufffd", "/\ufffd.html", "/\ufffd/index.html", "/index.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(asset_key_candidates(c.path), c.keys);
  }
}

TEST(EmbeddedFilePaths, EveryPathIsAnsweredWithThePlaceholderPage) {
  const config::EmbeddedAssetStore store = config::embedded_asset_store();
  const auto page = store.get("/index.html");
  ASSERT_TRUE(page.has_value());
  const struct {
    const char* path;
    // Tells a direct hit from a fallback, since both end at the same page. "/index" is false
    // because its first candidate is "/index" and only the second, "/index.html", exists;
    // "/INDEX.HTML" is false because keys are case-sensitive.
    bool from_first_lookup;
  } cases[] = {
      {"", true},
      {"/", true},
      {"/index.html", true},
      {"/index%2Ehtml", true},
      {"/%2Findex.html", true},
      {"/app/settings", false},
      {"/INDEX.HTML", false},
      {"/index", false},
      {"/%FF", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto asset = resolve_asset(store, c.path);
    ASSERT_TRUE(asset.has_value());
    // The asset names the key that was found, not the path that was asked for.
    EXPECT_EQ(asset->key, "/index.html");
    EXPECT_EQ(asset->bytes, *page);
    EXPECT_EQ(asset_key_candidates(c.path)[0] == "/index.html", c.from_first_lookup);
  }
}

TEST(EmbeddedFilePaths, FallbacksInOrderAndPastBrokenStreams) {
  const config::EmbeddedAssetStore builtin = config::embedded_asset_store();
  // Taken from the built-in store in its stored form, because a store expects its entries that way
  // and decodes them on lookup.
  const auto stored = builtin.entries().front().bytes;
  const std::vector<std::uint8_t> broken{0x11};
  const config::EmbeddedAssetStore store({
      {"/docs.html", stored},
      {"/guide/index.html", stored},
      {"/broken.html", broken},
      {"/index.html", stored},
  });
  EXPECT_EQ(resolve_asset(store, "/docs")->key, "/docs.html");
  EXPECT_EQ(resolve_asset(store, "/docs/")->key, "/docs.html");
  EXPECT_EQ(resolve_asset(store, "/guide")->key, "/guide/index.html");
  // "/broken.html" exists but cannot be decoded, so the lookup goes on to the root page instead of
  // failing.
  EXPECT_EQ(resolve_asset(store, "/broken")->key, "/index.html");

  const config::EmbeddedAssetStore empty({});
  // The root page is an ordinary entry: without it even the last candidate finds nothing.
  EXPECT_FALSE(resolve_asset(empty, "/").has_value());
}

TEST(EmbeddedFilePaths, ContentTypeOfHtmlKeys) {
  EXPECT_EQ(platform::shell::asset_content_type("/index.html"), "text/html");
  EXPECT_EQ(platform::shell::asset_content_type("/a/b.html"), "text/html");
  EXPECT_EQ(platform::shell::asset_content_type("/style.css"), "text/css");
}

// Ties together parts that must agree on one address: the window's first load, the scheme
// constant, the origin class and the lookup. If they drifted apart, the program's own page could
// be classed as remote and lose the grant for local pages.
TEST(EmbeddedFilePaths, EmbeddedPageAddressIsServedHereAndCountsAsLocal) {
  using platform::shell::WindowAddress;
  const std::string address =
      platform::shell::detail::first_load_uri(WindowAddress::embedded("index.html"));
  EXPECT_EQ(address, "vemra-app://localhost/index.html");
  const auto parsed = platform::url::parse(address);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->scheme(), platform::acl::kEmbeddedFileScheme);
  EXPECT_EQ(platform::acl::classify_origin(*parsed), platform::acl::OriginClass::local);
  EXPECT_EQ(resolve_asset(config::embedded_asset_store(), parsed->path())->key, "/index.html");
}

}  // namespace
