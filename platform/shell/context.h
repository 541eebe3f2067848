// What the program hands the shell when it is built: configuration, identity, icon,
// embedded files, page API scripts and permission tables. Immutable once built.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::acl {
struct PermissionAuthority;
}

namespace platform::shell {

struct ApplicationConfig {
  std::optional<std::string> product_name;
  std::optional<std::string> version;
  std::string identifier;
  bool global_page_api = false;
};

struct PackageIdentity {
  std::string name;
  std::string version;  // text form of the parsed semantic version
};

// RGBA pixels, not premultiplied, rows from the top; referenced in place.
struct DefaultWindowIcon {
  const std::uint8_t* rgba = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Read-only store of embedded front-end files, served under the shell's private scheme.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  // The decompressed file stored under exactly this key ("/index.html"), or nothing.
  virtual std::optional<std::vector<std::uint8_t>> get(std::string_view key) const = 0;
};

struct ApplicationContext {
  ApplicationConfig config;
  PackageIdentity package;
  DefaultWindowIcon icon;
  std::shared_ptr<const acl::PermissionAuthority> permissions;
  std::shared_ptr<const AssetProvider> assets;
  std::optional<std::vector<std::string>> page_api_scripts;
};

}  // namespace platform::shell
