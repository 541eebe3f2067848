#include "src/main/panel_address.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

constexpr std::string_view kBuiltin = "https://app.example.ir/app/orvane?standalone=1";

TEST(ParsePanelAddress, HttpsOnTheBuiltInHostOnly) {
  struct Case {
    std::string_view address;
    std::optional<PanelAddressError> error;  // none: accepted
    std::string_view href = {};              // what an accepted address becomes
  };
  const Case cases[] = {
      {"https://app.example.ir/app/other", std::nullopt, "https://app.example.ir/app/other"},
      {"HTTPS://APP.Example.IR/app/x?y=1#z", std::nullopt, "https://app.example.ir/app/x?y=1#z"},
      {"https://app.example.ir:8443/app/x", std::nullopt, "https://app.example.ir:8443/app/x"},
      {"https://app.example.ir:443/", std::nullopt, "https://app.example.ir/"},
      {"https://u:p@app.example.ir/", std::nullopt, "https://u:p@app.example.ir/"},
      {"http://app.example.ir/app/orvane", PanelAddressError::foreign_host},
      {"wss://app.example.ir/", PanelAddressError::foreign_host},
      {"https://other.example.ir/app/orvane", PanelAddressError::foreign_host},
      {"https://app.example.ir.evil.example/", PanelAddressError::foreign_host},
      {"https://example.ir/", PanelAddressError::foreign_host},
      {"/app/x", PanelAddressError::bad_address},
      {"", PanelAddressError::bad_address},
      {"not an address", PanelAddressError::bad_address},
      {"https://", PanelAddressError::bad_address},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_panel_address(c.address, kBuiltin);
    if (c.error) {
      ASSERT_FALSE(parsed) << c.address;
      EXPECT_EQ(parsed.error(), *c.error) << c.address;
    } else {
      ASSERT_TRUE(parsed) << c.address;
      EXPECT_EQ(parsed->href(), c.href);
    }
  }
}

TEST(ParsePanelAddress, AnUnparsableOrHostlessBuiltInAddressRefusesEverything) {
  EXPECT_EQ(parse_panel_address("https://app.example.ir/", "no address").error(),
            PanelAddressError::no_panel_address);
  EXPECT_EQ(parse_panel_address("https://app.example.ir/", "mailto:x@app.example.ir").error(),
            PanelAddressError::foreign_host);
}

}  // namespace
}  // namespace orvane
