#include "config/embedded_asset_store.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::shell::StoredAsset;

std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> stored_index_html() {
  const config::EmbeddedAssetStore store = config::embedded_asset_store();
  const auto bytes = store.entries().front().bytes;
  return {bytes.begin(), bytes.end()};
}

TEST(EmbeddedAssetStore, HoldsOnlyTheCompressedPlaceholderPage) {
  const config::EmbeddedAssetStore store = config::embedded_asset_store();
  ASSERT_EQ(store.entries().size(), 1u);
  EXPECT_EQ(store.entries()[0].key, "/index.html");

  const auto page = store.get("/index.html");
  ASSERT_TRUE(page.has_value());
  const std::string html = text_of(*page);
  EXPECT_TRUE(html.starts_with("<!doctype html>\n<!--")) << html;
  EXPECT_NE(html.find("<body></body>"), std::string::npos) << html;
  // Stored compressed, not as the page itself.
  EXPECT_NE(store.entries()[0].bytes.size(), page->size());
  EXPECT_EQ(store.get("/index.html"), page);
}

TEST(EmbeddedAssetStore, MatchesWholeKeysExactly) {
  const config::EmbeddedAssetStore store = config::embedded_asset_store();
  for (const char* key : {"index.html", "/INDEX.HTML", "/index.htm", "/index.html/", "", "/",
                          "//index.html", "/index.html\n"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store.get(key).has_value());
  }
}

TEST(EmbeddedAssetStore, StreamThatDoesNotDecodeIsAbsent) {
  const std::vector<std::uint8_t> good = stored_index_html();
  std::vector<std::uint8_t> bad_window = good;
  bad_window[0] = 0x11;  // reserved window size
  std::vector<std::uint8_t> bad_middle = good;
  bad_middle[good.size() / 2] ^= 0xFF;
  std::vector<std::uint8_t> trailing = good;
  trailing.push_back(0);
  const std::vector<std::uint8_t> truncated_by_one(good.begin(), good.end() - 1);
  const std::vector<std::uint8_t> truncated_to_half(good.begin(), good.begin() + good.size() / 2);
  const std::vector<std::uint8_t> empty;

  const struct {
    const char* name;
    const std::vector<std::uint8_t>& bytes;
  } cases[] = {{"bad window size", bad_window},
               {"corrupted middle", bad_middle},
               {"trailing byte", trailing},
               {"truncated by one", truncated_by_one},
               {"truncated to half", truncated_to_half},
               {"empty", empty}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const config::EmbeddedAssetStore store({{"/index.html", c.bytes}});
    EXPECT_FALSE(store.get("/index.html").has_value());
  }
}

TEST(EmbeddedAssetStore, IteratesStoredBytesInTableOrder) {
  const std::vector<std::uint8_t> page = stored_index_html();
  const std::vector<std::uint8_t> other{1, 2, 3};
  const config::EmbeddedAssetStore store({{"/b.html", page}, {"/a.js", other}});
  const auto entries = store.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "/b.html");
  EXPECT_EQ(entries[0].bytes.data(), page.data());  // referenced, not copied
  EXPECT_EQ(entries[1].key, "/a.js");
  EXPECT_EQ(entries[1].bytes.size(), 3u);
  EXPECT_TRUE(store.get("/b.html").has_value());
  EXPECT_FALSE(store.get("/a.js").has_value());
}

TEST(EmbeddedAssetStore, PolicyHashesAreGlobalThenThePagesOwn) {
  const config::EmbeddedAssetStore builtin = config::embedded_asset_store();
  EXPECT_TRUE(builtin.policy_hashes("/index.html").empty());
  EXPECT_TRUE(builtin.policy_hashes("/other.html").empty());

  const config::EmbeddedAssetStore store({}, {"'sha256-g1'", "'sha256-g2'"},
                                         {{"/index.html", {"'sha256-p'"}}});
  EXPECT_EQ(store.policy_hashes("/index.html"),
            (std::vector<std::string_view>{"'sha256-g1'", "'sha256-g2'", "'sha256-p'"}));
  EXPECT_EQ(store.policy_hashes("/other.html"),
            (std::vector<std::string_view>{"'sha256-g1'", "'sha256-g2'"}));
}

}  // namespace
