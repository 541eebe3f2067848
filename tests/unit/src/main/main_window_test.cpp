#include "src/main/main_window.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using platform::shell::WindowAddress;

TEST(MainWindow, AddressesBeginningWithHttpOpenParsedOthersTheEmbeddedPage) {
  struct Case {
    std::string first_address;
    WindowAddress::Kind kind;
    std::string value;
  };
  const Case cases[] = {
      {"https://app.example/x?a=1", WindowAddress::Kind::External, "https://app.example/x?a=1"},
      {"https://APP.example:443/", WindowAddress::Kind::External, "https://app.example/"},
      {"http://app.example", WindowAddress::Kind::External, "http://app.example/"},
      {"httpfoo:bar", WindowAddress::Kind::External, "httpfoo:bar"},
      {"HTTPS://app.example/", WindowAddress::Kind::Embedded, "index.html"},
      {" https://app.example/", WindowAddress::Kind::Embedded, "index.html"},
      {"htt", WindowAddress::Kind::Embedded, "index.html"},
      {"", WindowAddress::Kind::Embedded, "index.html"},
  };
  for (const Case& c : cases) {
    const auto address = main_window_address(c.first_address);
    ASSERT_TRUE(address) << c.first_address;
    EXPECT_EQ(address->kind, c.kind) << c.first_address;
    EXPECT_EQ(address->value, c.value) << c.first_address;
  }
}

TEST(MainWindow, AnHttpAddressThatDoesNotParseIsAnError) {
  const auto address = main_window_address("https://[::1");
  ASSERT_FALSE(address);
  EXPECT_EQ(address.error().message, "invalid start address: IPv6-unclosed");
}

TEST(MainWindow, BuilderHoldsTheTabledSettings) {
  const auto builder =
      main_window_builder(WindowAddress::embedded("index.html"), "Orvane", "script();");
  EXPECT_EQ(builder.label, "main");
  EXPECT_EQ(builder.address.kind, WindowAddress::Kind::Embedded);
  EXPECT_EQ(builder.title, "Orvane");
  EXPECT_EQ(builder.inner_size.width, 1280);
  EXPECT_EQ(builder.inner_size.height, 800);
  ASSERT_TRUE(builder.min_inner_size);
  EXPECT_EQ(builder.min_inner_size->width, 480);
  EXPECT_EQ(builder.min_inner_size->height, 360);
  EXPECT_TRUE(builder.maximized);
  EXPECT_TRUE(builder.visible);
  EXPECT_TRUE(builder.focused);
  EXPECT_EQ(builder.init_scripts, std::vector<std::string>{"script();"});
}

}  // namespace
}  // namespace orvane
