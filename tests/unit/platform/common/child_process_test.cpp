/*
 * Starts real programs through run_and_wait and spawn_detached and checks exit codes, start
 * errors, arguments, streams, inherited descriptors and reaping. Where the child's own view
 * matters, a small sh script tests it and reports through its exit code, which run_and_wait hands
 * back.
 */
#include "platform/common/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/unit/platform/common/zombie_children.h"

namespace platform::common {
namespace {

using testing::zombie_children;

TEST(ChildProcess, ExitCodesAndStartErrors) {
  EXPECT_EQ(run_and_wait({"true"}), 0);
  EXPECT_EQ(run_and_wait({"false"}), 1);
  // A child ended by a signal is reported as 128 plus the signal number, as shells do: SIGTERM is
  // 15, which gives 143.
  EXPECT_EQ(run_and_wait({"sh", "-c", "kill -TERM $$"}), 128 + 15);
  EXPECT_EQ(run_and_wait({"no-such-program-of-vemra"}).error(), "No such file or directory");
  EXPECT_EQ(spawn_detached({"no-such-program-of-vemra"}).error(), "No such file or directory");
  EXPECT_EQ(run_and_wait({}).error(), "Invalid argument");
}

TEST(ChildProcess, ArgumentWithNulIsRefusedBeforeStarting) {
  // The explicit length keeps the bytes after the NUL. Program arguments end at the first NUL, so
  // the child would otherwise see just "a".
  EXPECT_EQ(run_and_wait({"true", std::string("a\0b", 3)}).error(), "Invalid argument");
  EXPECT_EQ(spawn_detached({"true", std::string("\0", 1)}).error(), "Invalid argument");
}

TEST(ChildProcess, ArgumentsReachTheChildUnchangedWithoutAShell) {
  // A shell would expand these; the child must see them byte for byte.
  EXPECT_EQ(run_and_wait(
                {"sh", "-c", "[ \"$1\" = '$HOME *;|' ] && [ \"$2\" = '' ]", "x", "$HOME *;|", ""}),
            0);
}

TEST(ChildProcess, NullDeviceStreams) {
  const ChildOptions quiet{.input = ChildStream::null_device,
                           .output = ChildStream::null_device,
                           .error = ChildStream::null_device};
  // Inside $( ) standard output is a pipe, so the script looks at /proc/$$, which still names the
  // outer shell.
  EXPECT_EQ(run_and_wait({"sh", "-c",
                          "[ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] && "
                          "[ \"$(readlink /proc/$$/fd/2)\" = /dev/null ] && "
                          "[ \"$(readlink /proc/$$/fd/1)\" != /dev/null ]"},
                         {.input = ChildStream::null_device, .error = ChildStream::null_device}),
            0);
  EXPECT_EQ(run_and_wait({"sh", "-c", "echo should-not-show; echo nor-this >&2"}, quiet), 0);
}

TEST(ChildProcess, KeptDescriptorStaysOpenInTheChild) {
  int pipe_ends[2];
  // O_CLOEXEC closes both ends when a program starts, so the first probe gives 1 and the second
  // passes only through keep_descriptors.
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  const std::string probe = "[ -e /proc/self/fd/" + std::to_string(pipe_ends[1]) + " ]";
  EXPECT_EQ(run_and_wait({"sh", "-c", probe}), 1);
  EXPECT_EQ(run_and_wait({"sh", "-c", probe}, {.keep_descriptors = {pipe_ends[1]}}), 0);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

TEST(ChildProcess, DetachedChildrenAreReaped) {
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(spawn_detached({"true"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Reaping happens in the background, so the count is polled, for at most ten seconds.
  while (zombie_children() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(zombie_children(), 0);
}

}  // namespace
}  // namespace platform::common
