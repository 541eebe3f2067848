// Inner sizes that page commands ask for, with their defaults and bounds.
#pragma once

#include <optional>

#include "platform/shell/window.h"

namespace orvane {

struct SizeBounds {
  platform::shell::LogicalSize lowest;
  platform::shell::LogicalSize highest;
};

// What a window given no size gets, in logical pixels.
inline constexpr platform::shell::LogicalSize kDefaultInnerSize{1280, 800};
// Bounds of vemra_window_ctl "size".
inline constexpr SizeBounds kWindowCtlSizeBounds{{320, 240}, {7680, 4320}};
// Bounds of a new secondary window.
inline constexpr SizeBounds kSecondaryWindowSizeBounds{{480, 360}, {7680, 4320}};

// `width` and `height` (kDefaultInnerSize for the one not given), each raised to its lowest
// and lowered to its highest bound; fractions are kept.
platform::shell::LogicalSize clamped_inner_size(std::optional<double> width,
                                                std::optional<double> height,
                                                const SizeBounds& bounds);

}  // namespace orvane
