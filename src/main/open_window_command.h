// vemra_open_window: a further window of the panel on the platform's application host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/shell/invoke.h"
#include "platform/shell/window.h"
#include "platform/url/url.h"

namespace orvane {

inline constexpr std::string_view kDefaultSecondaryLabel = "vemra-game";
inline constexpr std::size_t kMaxLabelLength = 48;

// `label` (or kDefaultSecondaryLabel) with every character but ASCII letters, digits, '-' and
// '_' dropped, cut after its 48th kept character; kDefaultSecondaryLabel when nothing is kept.
std::string clean_window_label(const std::optional<std::string>& label);

// `title` when given (also an empty one), else "ومرا".
std::string default_window_title(std::optional<std::string> title);

// A secondary window: `label`, `address`, `title`, `size`, window and web view focused, and the
// panel script with the built-in start address `panel_address` for the top frame.
platform::shell::WindowBuilder secondary_window_builder(std::string label,
                                                        const platform::url::Url& address,
                                                        std::string title,
                                                        platform::shell::LogicalSize size,
                                                        std::string_view panel_address);

// Task. Arguments: the app handle, `url` (text), `width`, `height` (optional numbers), `label`,
// `title` (optional texts). Shows and focuses the window with the cleaned label when there is
// one, else builds it; answers null or an error text.
void vemra_open_window(platform::shell::InvokeRequest& request);

}  // namespace orvane
