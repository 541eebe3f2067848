// What the main window is made of.
#pragma once

#include <string>
#include <string_view>

#include "platform/shell/error.h"
#include "platform/shell/window.h"

namespace orvane {

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kEmbeddedStartPage = "index.html";

// An address whose first four bytes are "http" opens as the parsed URL (its parse failing is
// an error: "invalid start address: " and the parse error's name); any other opens the
// embedded start page.
platform::shell::Result<platform::shell::WindowAddress> main_window_address(
    std::string_view first_address);

// The main window's settings: label main, 1280 x 800 when not maximized, at least 480 x 360,
// opening maximized, visible and focused, with `init_script` as its only script.
platform::shell::WindowBuilder main_window_builder(platform::shell::WindowAddress address,
                                                   std::string title, std::string init_script);

}  // namespace orvane
