/*
 * Covers both ends of the delayed exit: a live event loop is asked to end with code 0 once the
 * delay is over, and when the loop has already ended the thread ends the process itself.
 */
#include "src/main/delayed_exit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/unit/src/main/test_app.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

TEST(DelayedExit, AsksTheEventLoopToEndWithCodeZeroAfterTheDelay) {
  auto core = testing::make_app_core();
  // Starts from a code other than 0, so that the 0 expected below must come from the exit request.
  core->exit_code = 7;
  const auto start = Clock::now();
  std::thread exit_thread(delayed_exit_thread, platform::shell::AppHandle(core));
  // No main loop runs in the test, so the default context is turned by hand without blocking. The
  // ten-second limit keeps a lost request from hanging the test.
  while (!core->ending && Clock::now() - start < std::chrono::seconds(10))
    g_main_context_iteration(g_main_context_default(), FALSE);
  exit_thread.join();
  EXPECT_TRUE(core->ending);
  EXPECT_EQ(core->exit_code, 0);
  EXPECT_GE(Clock::now() - start, kExitDelay);
}

TEST(DelayedExitDeathTest, EndsTheProcessWithCodeZeroWhenTheLoopIsGone) {
  auto core = testing::make_app_core();
  // The loop ended with 3, yet the process must exit with 0. EXPECT_EXIT runs the call in a child
  // process, so the test program itself survives.
  core->end_loop(3);
  EXPECT_EXIT(delayed_exit_thread(platform::shell::AppHandle(core)), ::testing::ExitedWithCode(0),
              "");
}

}  // namespace
}  // namespace orvane
