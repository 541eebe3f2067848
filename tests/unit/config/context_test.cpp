#include "config/generated_context.h"

#include <set>

#include <gtest/gtest.h>

#include "platform/acl/permission_authority.h"
#include "platform/shell/bridge/page_api.h"

namespace {

using platform::shell::ApplicationContext;
using platform::shell::SemanticVersion;

ApplicationContext built_context() {
  auto context = config::generated_context(config::embedded_asset_store());
  EXPECT_TRUE(context.has_value()) << context.error();
  return std::move(*context);
}

TEST(GeneratedContext, ApplicationInformationTexts) {
  const ApplicationContext context = built_context();
  EXPECT_EQ(context.config.product_name, "Vemra-orvane");
  EXPECT_EQ(context.config.version, "1.0.0");
  EXPECT_EQ(context.config.identifier, "io.vemra.desktop.orvane");
  EXPECT_EQ(context.package.name, "Vemra-orvane");
  EXPECT_EQ(context.package.version.to_string(), "1.0.0");
}

TEST(GeneratedContext, PackageIdentity) {
  const ApplicationContext context = built_context();
  EXPECT_EQ(context.package.version, (SemanticVersion{1, 0, 0, "", ""}));
  EXPECT_TRUE(context.package.version.pre_release.empty());
  EXPECT_TRUE(context.package.version.build.empty());
  EXPECT_EQ(context.package.authors, "Vemra");
  EXPECT_EQ(context.package.description, "Vemra desktop standalone \xE2\x80\x94 orvane");
  EXPECT_EQ(context.package.internal_name, "vemra_orvane");
}

TEST(GeneratedContext, Configuration) {
  const ApplicationContext context = built_context();
  EXPECT_EQ(context.config.frontend_directory, "../dist-stub");
  EXPECT_TRUE(context.config.windows.empty());
  EXPECT_TRUE(context.config.global_page_api);
  EXPECT_EQ(context.config.packaging_icons,
            (std::vector<std::string_view>{"desktop-icons/32x32.png", "desktop-icons/128x128.png",
                                           "desktop-icons/128x128@2x.png", "desktop-icons/icon.png",
                                           "desktop-icons/icon.ico"}));
}

TEST(GeneratedContext, CarriesThePageApiScriptAndThePermissionTables) {
  const ApplicationContext context = built_context();
  ASSERT_TRUE(context.page_api_scripts.has_value());
  ASSERT_EQ(context.page_api_scripts->size(), 1u);
  EXPECT_EQ(context.page_api_scripts->front(), platform::shell::page_api_script());
  EXPECT_NE(context.page_api_scripts->front().find("__VEMRA_SHELL__"), std::string::npos);
  ASSERT_NE(context.permissions, nullptr);
  EXPECT_FALSE(context.permissions->grants.empty());
}

TEST(GeneratedContext, WindowIconIsThirtyTwoSquareRgbaReferencedInPlace) {
  const ApplicationContext first = built_context();
  const ApplicationContext second = built_context();
  EXPECT_EQ(first.icon.width, 32u);
  EXPECT_EQ(first.icon.height, 32u);
  ASSERT_NE(first.icon.rgba, nullptr);
  EXPECT_EQ(first.icon.rgba, second.icon.rgba);

  const std::size_t size = std::size_t(first.icon.width) * first.icon.height * 4;
  EXPECT_EQ(size, 4096u);
  std::set<std::uint32_t> colours;
  bool has_transparent = false, has_opaque = false;
  for (std::size_t i = 0; i < size; i += 4) {
    const std::uint8_t* p = first.icon.rgba + i;
    colours.insert(std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    has_transparent |= p[3] == 0;
    has_opaque |= p[3] == 255;
  }
  EXPECT_GT(colours.size(), 4u);
  EXPECT_TRUE(has_transparent);  // the rounded corners
  EXPECT_TRUE(has_opaque);
  // Straight alpha: a fully transparent pixel carries no colour, the centre is opaque.
  const std::uint8_t* centre = first.icon.rgba + (16 * 32 + 16) * 4;
  EXPECT_EQ(centre[3], 255);
}

TEST(GeneratedContext, OwnsTheAssetStore) {
  const ApplicationContext context = built_context();
  ASSERT_NE(context.assets, nullptr);
  EXPECT_TRUE(context.assets->get("/index.html").has_value());
  EXPECT_FALSE(context.assets->get("index.html").has_value());
  EXPECT_TRUE(context.assets->policy_hashes("/index.html").empty());
}

}  // namespace
