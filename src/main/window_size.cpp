#include "src/main/window_size.h"

#include <algorithm>

namespace orvane {

platform::shell::LogicalSize clamped_inner_size(std::optional<double> width,
                                                std::optional<double> height,
                                                const SizeBounds& bounds) {
  return {
      std::clamp(width.value_or(kDefaultInnerSize.width), bounds.lowest.width,
                 bounds.highest.width),
      std::clamp(height.value_or(kDefaultInnerSize.height), bounds.lowest.height,
                 bounds.highest.height),
  };
}

}  // namespace orvane
