#include "config/generated_context.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "config/permissions/permission_tables.h"
#include "config/semver.h"
#include "platform/shell/bridge/page_api.h"

namespace embedded {
extern const unsigned char window_icon_rgba[];
extern const std::uint32_t window_icon_width;
extern const std::uint32_t window_icon_height;
}  // namespace embedded

namespace config {

using platform::shell::ApplicationConfig;
using platform::shell::ApplicationContext;
using platform::shell::DefaultWindowIcon;
using platform::shell::PackageIdentity;

namespace {

constexpr std::string_view kProductName = "Vemra-orvane";
constexpr std::string_view kVersion = "1.0.0";
constexpr std::string_view kIdentifier = "io.vemra.desktop.orvane";
constexpr std::string_view kFrontendDirectory = "../dist-stub";
constexpr std::string_view kAuthors = "Vemra";
constexpr std::string_view kDescription = "Vemra desktop standalone \u2014 orvane";
constexpr std::string_view kInternalName = "vemra_orvane";

ApplicationConfig application_config() {
  ApplicationConfig config;
  config.product_name = std::string(kProductName);
  config.version = std::string(kVersion);
  config.identifier = std::string(kIdentifier);
  config.frontend_directory = std::string(kFrontendDirectory);
  config.global_page_api = true;
  config.packaging_icons = {"desktop-icons/32x32.png", "desktop-icons/128x128.png",
                            "desktop-icons/128x128@2x.png", "desktop-icons/icon.png",
                            "desktop-icons/icon.ico"};
  return config;
}

}  // namespace

std::expected<ApplicationContext, std::string> generated_context(EmbeddedAssetStore store) {
  ApplicationContext context;
  context.config = application_config();

  auto version = parse_semantic_version(*context.config.version);
  if (!version) return std::unexpected(std::move(version.error()));
  context.package = PackageIdentity{
      .name = *context.config.product_name,
      .version = std::move(*version),
      .authors = kAuthors,
      .description = kDescription,
      .internal_name = kInternalName,
  };

  context.icon = DefaultWindowIcon{
      .rgba = embedded::window_icon_rgba,
      .width = embedded::window_icon_width,
      .height = embedded::window_icon_height,
  };

  auto permissions = build_permission_authority();
  if (!permissions) return std::unexpected(std::move(permissions.error()));
  context.permissions = std::move(*permissions);

  context.assets = std::make_shared<const EmbeddedAssetStore>(std::move(store));
  // Present because the global page API is on: the command bridge's script.
  context.page_api_scripts = std::vector<std::string>{platform::shell::page_api_script()};
  return context;
}

}  // namespace config
