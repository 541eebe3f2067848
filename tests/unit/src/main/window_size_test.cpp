/*
 * Checks how a requested window size is brought within bounds. Each test passes one set of bounds
 * and a table to expect_sizes, which runs clamped_inner_size and compares both sides exactly.
 */
#include "src/main/window_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane {
namespace {

struct SizeCase {
  std::optional<double> width;
  std::optional<double> height;
  double expected_width;
  double expected_height;
};

void expect_sizes(const SizeBounds& bounds, std::initializer_list<SizeCase> cases) {
  for (const SizeCase& c : cases) {
    const auto size = clamped_inner_size(c.width, c.height, bounds);
    // An absent side is printed as -1 in the failure message.
    EXPECT_EQ(size.width, c.expected_width) << c.width.value_or(-1);
    EXPECT_EQ(size.height, c.expected_height) << c.height.value_or(-1);
  }
}

// Infinity stands for any oversized request: it must end at the upper bound, and its negative at
// the lower one.
constexpr double kHuge = std::numeric_limits<double>::infinity();

TEST(ClampedInnerSize, WindowControlBounds) {
  // Each side is clamped alone: 100 by 5000 becomes 320 by 4320. Values inside the bounds keep
  // their fractions, and an absent side takes 1280 or 800.
  expect_sizes(kWindowCtlSizeBounds, {
                                         {std::nullopt, std::nullopt, 1280, 800},
                                         {100, 5000, 320, 4320},
                                         {0, 0, 320, 240},
                                         {-50, -1, 320, 240},
                                         {10000, 240, 7680, 240},
                                         {1000.5, 600.25, 1000.5, 600.25},
                                         {320, 4320, 320, 4320},
                                         {kHuge, -kHuge, 7680, 240},
                                         {std::nullopt, 700, 1280, 700},
                                     });
}

TEST(ClampedInnerSize, SecondaryWindowBounds) {
  // The minimum is higher here. In the fifth row 359.5 rises to 360 while 1000.5 stays, so
  // fractions are clamped but not rounded.
  expect_sizes(kSecondaryWindowSizeBounds, {
                                               {std::nullopt, std::nullopt, 1280, 800},
                                               {100, 100, 480, 360},
                                               {9000, 9000, 7680, 4320},
                                               {0, -3, 480, 360},
                                               {1000.5, 359.5, 1000.5, 360},
                                               {640, std::nullopt, 640, 800},
                                           });
}

}  // namespace
}  // namespace orvane
