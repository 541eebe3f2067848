/*
 * Checks which addresses are served from the files embedded in the application, and that the
 * constants for that origin agree. The first test runs a table of addresses through
 * is_embedded_file_address; the second ties the origin to the page base.
 */
#include "platform/shell/assets/embedded_address.h"

#include <gtest/gtest.h>

#include "platform/shell/window.h"

namespace {

using platform::shell::is_embedded_file_address;

TEST(EmbeddedFileAddress, OnlyHostLocalhostIsServed) {
  const struct {
    const char* address;
    bool served;
  } cases[] = {
      {"vemra-app://localhost/index.html", true},
      {"vemra-app://localhost", true},
      {"vemra-app://localhost/app/settings?x=1#y", true},
      {"VEMRA-APP://localhost/index.html", true},
      {"vemra-app://evil.example/index.html", false},
      {"vemra-app://localhost.evil.example/index.html", false},
      {"vemra-app://127.0.0.1/index.html", false},
      {"vemra-app://LOCALHOST/index.html", false},
      {"vemra-app:///index.html", false},
      {"vemra-app:index.html", false},
      {"https://localhost/index.html", false},
      {"vemra-ipc://localhost/index.html", false},
      {"", false},
      {"vemra-app://local host/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(is_embedded_file_address(c.address), c.served);
  }
}

TEST(EmbeddedFileAddress, OriginIsThatOfTheEmbeddedPageBase) {
  // The origin has no trailing slash, so adding one must give the page base exactly.
  EXPECT_EQ(std::string(platform::shell::kEmbeddedFileOrigin) + "/",
            platform::shell::kEmbeddedPageBase);
  EXPECT_TRUE(is_embedded_file_address(platform::shell::kEmbeddedPageBase));
}

}  // namespace
