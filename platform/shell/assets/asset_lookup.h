// Which embedded file answers a request under the shell's private scheme.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/context.h"

namespace platform::shell {

// The store keys tried for a request path, in order: the path's key, then with ".html",
// then with "/index.html", then "/index.html". The path loses one trailing "/", is
// percent-decoded (ill-formed UTF-8 becomes U+FFFD), becomes "index.html" when empty, and
// loses one leading "/"; its key is "/" followed by it, unless it already begins with "/".
std::array<std::string, 4> asset_key_candidates(std::string_view request_path);

struct ResolvedAsset {
  std::string key;
  std::vector<std::uint8_t> bytes;
};

// The first candidate key that the store answers, with its decompressed bytes; nothing
// only when the store lacks even "/index.html".
std::optional<ResolvedAsset> resolve_asset(const AssetProvider& store,
                                           std::string_view request_path);

// Content type of the file with this key: "text/html" for ".html", otherwise guessed from
// the name.
std::string asset_content_type(std::string_view key);

}  // namespace platform::shell
