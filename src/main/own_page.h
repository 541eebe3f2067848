// Whether a command comes from the panel's own page in the main window.
#pragma once

#include <optional>
#include <string_view>

#include "platform/shell/window.h"
#include "platform/url/url.h"

namespace orvane {

// True when the window is labelled "main" and its web view shows, right now, an https page
// on the host of the built-in start address (any port, path or query). Usable on any
// thread: off the main thread it waits for the main thread to report the address. Every
// failure on the way gives false.
bool is_trusted_main_window(const platform::shell::WindowHandle& window);

// The decision itself, on the window's label and its web view's current address (none when
// it is unknown, e.g. the web view is gone).
bool is_trusted_main_page(std::string_view label, const std::optional<platform::url::Url>& address);

}  // namespace orvane
