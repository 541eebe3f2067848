#include "config/embedded_asset_store.h"

#include <cstddef>

#include "config/brotli_decode.h"

namespace embedded {
extern const unsigned char index_html_br[];
extern const std::size_t index_html_br_size;
}  // namespace embedded

namespace config {

using platform::shell::StoredAsset;

EmbeddedAssetStore::EmbeddedAssetStore(std::vector<StoredAsset> assets,
                                       PolicyHashes global_policy_hashes,
                                       std::map<std::string_view, PolicyHashes> page_policy_hashes)
    : assets_(std::move(assets)),
      global_policy_hashes_(std::move(global_policy_hashes)),
      page_policy_hashes_(std::move(page_policy_hashes)) {}

std::optional<std::vector<std::uint8_t>> EmbeddedAssetStore::get(std::string_view key) const {
  for (const StoredAsset& asset : assets_) {
    if (asset.key == key) return decode_brotli(asset.bytes);
  }
  return std::nullopt;
}

std::span<const StoredAsset> EmbeddedAssetStore::entries() const { return assets_; }

EmbeddedAssetStore::PolicyHashes EmbeddedAssetStore::policy_hashes(
    std::string_view page_key) const {
  PolicyHashes hashes = global_policy_hashes_;
  if (auto it = page_policy_hashes_.find(page_key); it != page_policy_hashes_.end()) {
    hashes.insert(hashes.end(), it->second.begin(), it->second.end());
  }
  return hashes;
}

EmbeddedAssetStore embedded_asset_store() {
  return EmbeddedAssetStore({
      {"/index.html", {embedded::index_html_br, embedded::index_html_br_size}},
  });
}

}  // namespace config
