// The embedded front-end files, compiled in as Brotli streams.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/shell/context.h"

namespace config {

// Read-only table from key to stored Brotli stream, with the content security policy
// hashes of its pages. Entries reference their bytes in place; whoever builds a store
// keeps those bytes alive for as long as the store.
class EmbeddedAssetStore final : public platform::shell::AssetProvider {
 public:
  using PolicyHashes = std::vector<std::string_view>;

  explicit EmbeddedAssetStore(std::vector<platform::shell::StoredAsset> assets,
                              PolicyHashes global_policy_hashes = {},
                              std::map<std::string_view, PolicyHashes> page_policy_hashes = {});

  // Exact, case-sensitive key. Decompresses anew on every call; a stream that does not
  // decode counts as absent.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const override;
  std::span<const platform::shell::StoredAsset> entries() const override;
  PolicyHashes policy_hashes(std::string_view page_key) const override;

 private:
  std::vector<platform::shell::StoredAsset> assets_;
  PolicyHashes global_policy_hashes_;
  std::map<std::string_view, PolicyHashes> page_policy_hashes_;
};

// The program's store: "/index.html", the placeholder page; no policy hashes.
EmbeddedAssetStore embedded_asset_store();

}  // namespace config
