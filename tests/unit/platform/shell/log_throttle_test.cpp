/*
 * Checks that the log throttle admits a limited number of lines per second and reports the rest as
 * one count. Callers roll the throttle to the current time first, then ask whether the line is
 * admitted.
 */
#include "platform/shell/log_throttle.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::shell;
using namespace std::chrono_literals;

TEST(LogThrottle, AFewLinesASecondThenOneCount) {
  LogThrottle throttle;
  // Times are made up, so the test never waits.
  const auto start = LogThrottle::Clock::time_point{} + 100s;
  std::size_t written = 0;
  // The last of the 100 calls falls at 495 ms.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(throttle_roll(throttle, start + i * 5ms), 0u) << i;  // all within one second
    if (throttle_admit(throttle)) ++written;
  }
  EXPECT_EQ(written, kLinesPerSecond);
  EXPECT_EQ(throttle.suppressed, 100 - kLinesPerSecond);

  // The next second reports the count once and writes lines again.
  EXPECT_EQ(throttle_roll(throttle, start + 1s), 100 - kLinesPerSecond);
  EXPECT_TRUE(throttle_admit(throttle));
  EXPECT_EQ(throttle_roll(throttle, start + 1500ms), 0u);
}

TEST(LogThrottle, ACountTakenAtTheEndOfTheSecondIsNotReportedAgain) {
  LogThrottle throttle;
  const auto start = LogThrottle::Clock::time_point{} + 100s;
  // The `<=` asks for one line more than the limit, so exactly one is suppressed.
  for (std::size_t i = 0; i <= kLinesPerSecond; ++i) {
    throttle_roll(throttle, start);
    throttle_admit(throttle);
  }
  // Taking the count also clears it, so the later roll has nothing to report.
  EXPECT_EQ(throttle_take_suppressed(throttle), 1u);
  EXPECT_EQ(throttle_roll(throttle, start + 2s), 0u);
}

}  // namespace
