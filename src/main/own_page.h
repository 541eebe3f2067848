// Whether a command comes from the panel's own page in the main window.
#pragma once

#include <optional>
#include <string_view>

#include "platform/shell/invoke.h"
#include "platform/url/url.h"

namespace orvane {

// True when the calling window is labelled "main", its web view shows (its committed page,
// not one it is loading) an https page on the host of the built-in start address (any
// port, path or query), and the request's Origin is that page's origin, so that neither
// an embedded frame nor a page about to be replaced passes. Usable on any thread: off the
// main thread it waits for the main thread to report the page. Every failure gives false.
bool is_trusted_main_window(const platform::shell::InvokeRequest& request);

// The decision itself, on the window's label, the address of the page it shows and the
// caller's origin (none when unknown: the web view is gone, nothing parses).
bool is_trusted_main_page(std::string_view label, const std::optional<platform::url::Url>& address,
                          const std::optional<platform::url::Url>& caller_origin);

}  // namespace orvane
