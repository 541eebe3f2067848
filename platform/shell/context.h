// What the program hands the shell when it is built: configuration, identity, icon,
// embedded files, page API scripts and permission tables. Immutable once built.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/window.h"

namespace platform::acl {
struct PermissionAuthority;
}

namespace platform::shell {

// The settings of the application that the running shell depends on. No content security
// policy, extra response header, prototype freezing or GTK application id is configured:
// the shell serves embedded pages as stored and runs without GtkApplication.
struct ApplicationConfig {
  std::optional<std::string> product_name;
  std::optional<std::string> version;
  std::string identifier;
  // Directory the embedded front-end files were taken from at build time, relative to the
  // configuration; never read at run time.
  std::optional<std::string> frontend_directory;
  // Windows described by the configuration. Empty: every window is made in code, and the
  // shell makes none from this list.
  std::vector<WindowBuilder> windows;
  // When on, every web view's top frame gets the page API scripts of the context.
  bool global_page_api = false;
  // Icon files of the packager, relative to the project root; unused at run time.
  std::vector<std::string_view> packaging_icons;
};

// A version by the rules of Semantic Versioning 2.0.0.
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the "-", empty when absent
  std::string build;        // without the "+", empty when absent

  bool operator==(const SemanticVersion&) const = default;

  // "major.minor.patch", then "-pre_release" and "+build" when present.
  std::string to_string() const {
    std::string text =
        std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
    if (!pre_release.empty()) text += '-' + pre_release;
    if (!build.empty()) text += '+' + build;
    return text;
  }
};

struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string_view authors;  // compiled-in texts, referenced in place
  std::string_view description;
  std::string_view internal_name;
};

// RGBA pixels, not premultiplied, rows from the top; referenced in place.
struct DefaultWindowIcon {
  const std::uint8_t* rgba = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// One embedded file as stored: its key ("/index.html") and its compressed bytes.
struct StoredAsset {
  std::string_view key;
  std::span<const std::uint8_t> bytes;
};

// Read-only store of embedded front-end files, served under the shell's private scheme.
// Safe to use from any thread.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  // The decompressed file stored under exactly this key ("/index.html"), or nothing.
  // Every call returns a new buffer.
  virtual std::optional<std::vector<std::uint8_t>> get(std::string_view key) const = 0;
  // Every stored file, in table order.
  virtual std::span<const StoredAsset> entries() const = 0;
  // Script and style hashes for the content security policy of the page with this key:
  // the global ones, then the page's own.
  virtual std::vector<std::string_view> policy_hashes(std::string_view page_key) const = 0;
};

struct ApplicationContext {
  ApplicationConfig config;
  PackageIdentity package;
  DefaultWindowIcon icon;
  // Checked before every page command; may be null only while the tables are not built in.
  std::shared_ptr<const acl::PermissionAuthority> permissions;
  std::shared_ptr<const AssetProvider> assets;
  // Present when the global page API is on: the shell's page API scripts, which the shell
  // adds to the top frame of every web view before the window's own scripts.
  std::optional<std::vector<std::string>> page_api_scripts;
};

}  // namespace platform::shell
