/*
 * Exercises the two pools of the run time: spawn runs tasks on task threads, while spawn_blocking
 * runs a job apart from them and passes its result to a continuation set with then(), which runs
 * on the task pool. Results come back to the test through promises and Gate, and their waits are
 * bounded by kDeadlock, so a hang shows up as a failure. Some tests drive JoinState and
 * BlockingJob by hand to fix an order of events that the pools would leave to chance.
 */
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform::runtime {
namespace {

// Generous bound after which a wait counts as a deadlock.
constexpr auto kDeadlock = std::chrono::seconds(30);

// Counts arrivals; wait_for_all() returns once `expected` parties have arrived.
class Gate {
 public:
  explicit Gate(std::size_t expected) : expected_(expected) {}

  void arrive() {
    // The count changes under the mutex, so a waiter that has just tested it cannot miss the
    // wake-up that follows.
    std::lock_guard lock(mutex_);
    ++arrived_;
    changed_.notify_all();
  }

  bool wait_for_all() {
    std::unique_lock lock(mutex_);
    // Returns false when the time runs out. The count never falls, so a party that starts waiting
    // late still passes at once.
    return changed_.wait_for(lock, kDeadlock, [&] { return arrived_ >= expected_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t expected_;
  std::size_t arrived_ = 0;
};

// Aborts on a timeout instead of returning: there is no T to give back, and leaving the test would
// destroy a promise that a pool thread may still use.
template <class T>
T get_or_fail(std::future<T>& future) {
  if (future.wait_for(kDeadlock) != std::future_status::ready) {
    ADD_FAILURE() << "timed out waiting for the run time";
    std::abort();
  }
  return future.get();
}

TEST(Runtime, TasksRunOffTheCallingThread) {
  std::promise<std::thread::id> ran_on;
  auto future = ran_on.get_future();
  spawn([&ran_on] { ran_on.set_value(std::this_thread::get_id()); });
  EXPECT_NE(get_or_fail(future), std::this_thread::get_id());
}

// Each task blocks until all n have started. With fewer than n threads the first gate never fills,
// so its waits return false and the second gate stays short.
TEST(Runtime, AsManyTasksAsCoresRunAtOnce) {
  const std::size_t n = task_thread_count();
  Gate all_started(n);
  Gate all_done(n);
  for (std::size_t i = 0; i < n; ++i) {
    spawn([&] {
      all_started.arrive();
      // Returns only when every task is running at the same time.
      if (all_started.wait_for_all()) all_done.arrive();
    });
  }
  EXPECT_TRUE(all_done.wait_for_all());
}

// The second task proves that the exception neither ended the process nor stopped the pool from
// serving later work.
TEST(Runtime, ThrowingTaskEndsOnlyItself) {
  spawn([] { throw std::runtime_error("task failure"); });
  std::promise<void> later;
  auto future = later.get_future();
  spawn([&later] { later.set_value(); });
  get_or_fail(future);
}

TEST(Runtime, ContinuationReceivesTheJobsValue) {
  std::promise<JoinResult<std::string>> got;
  auto future = got.get_future();
  spawn_blocking<std::string>([] { return std::string("done"); }).then([&got](auto result) {
    got.set_value(std::move(result));
  });
  EXPECT_EQ(get_or_fail(future), JoinResult<std::string>("done"));
}

// The state is completed with 7 before any continuation exists, so then() itself has to notice the
// finished result and schedule the call.
TEST(Runtime, ContinuationSetAfterTheJobEndedStillRuns) {
  auto state = std::make_shared<detail::JoinState<int>>();
  state->complete(7);
  std::promise<JoinResult<int>> got;
  auto future = got.get_future();
  JoinHandle<int>(state).then([&got](JoinResult<int> result) { got.set_value(result); });
  EXPECT_EQ(get_or_fail(future), JoinResult<int>(7));
}

TEST(Runtime, ContinuationRunsOnTheTaskPoolNotTheJobThread) {
  std::promise<std::thread::id> job_thread;
  std::promise<std::thread::id> continuation_thread;
  auto job_future = job_thread.get_future();
  auto continuation_future = continuation_thread.get_future();
  spawn_blocking<void>([&job_thread] {
    job_thread.set_value(std::this_thread::get_id());
  }).then([&continuation_thread](JoinResult<void>) {
    continuation_thread.set_value(std::this_thread::get_id());
  });
  auto job_id = get_or_fail(job_future);
  auto continuation_id = get_or_fail(continuation_future);
  EXPECT_NE(job_id, continuation_id);
  EXPECT_NE(continuation_id, std::this_thread::get_id());
}

// The exception does not travel on: the continuation gets JoinError::failed in place of a value.
TEST(Runtime, ThrowingJobReachesTheContinuationAsFailed) {
  std::promise<JoinResult<bool>> got;
  auto future = got.get_future();
  spawn_blocking<bool>([]() -> bool {
    throw std::runtime_error("job failure");
  }).then([&got](JoinResult<bool> result) { got.set_value(result); });
  EXPECT_EQ(get_or_fail(future), JoinResult<bool>(std::unexpected(JoinError::failed)));
}

TEST(Runtime, JobDroppedUnrunReachesTheContinuationAsCancelled) {
  auto state = std::make_shared<detail::JoinState<int>>();
  std::promise<JoinResult<int>> got;
  auto future = got.get_future();
  JoinHandle<int>(state).then([&got](JoinResult<int> result) { got.set_value(result); });
  bool ran = false;
  {
    // Leaving this block destroys the job before run() was called, and that completes the state as
    // cancelled. Without it the continuation would wait forever.
    detail::BlockingJob<int> job(state, [&ran] {
      ran = true;
      return 1;
    });
  }
  EXPECT_EQ(get_or_fail(future), JoinResult<int>(std::unexpected(JoinError::cancelled)));
  EXPECT_FALSE(ran);
}

// A job given up by its spawner (the pool could start no thread for it) never runs, even when
// a pool thread reaches it later; the continuation sees it cancelled once.
TEST(Runtime, JobGivenUpByTheSpawnerNeverRuns) {
  auto state = std::make_shared<detail::JoinState<int>>();
  std::promise<JoinResult<int>> got;
  auto future = got.get_future();
  JoinHandle<int>(state).then([&got](JoinResult<int> result) { got.set_value(result); });
  bool ran = false;
  detail::BlockingJob<int> job(state, [&ran] {
    ran = true;
    return 1;
  });
  // Claiming decides who may finish the job, and it succeeds here because nobody has run it. The
  // later run() finds the claim taken and leaves the function alone, so `ran` stays false.
  ASSERT_TRUE(state->claim());
  state->complete(std::unexpected(JoinError::cancelled));
  job.run();
  EXPECT_EQ(get_or_fail(future), JoinResult<int>(std::unexpected(JoinError::cancelled)));
  EXPECT_FALSE(ran);
}

// More tasks than task threads each wait for a blocking job, and the jobs finish only once
// all of them run at the same time: this completes only if waiting holds no task thread.
TEST(Runtime, AwaitingTasksDoNotHoldTaskThreads) {
  // With 4 task threads this gives 10 jobs, more than the task threads could hold if each waited.
  // The limit caps it because all the jobs must run at once, and jobs beyond it would never start.
  const std::size_t n = std::min(2 * task_thread_count() + 2, kBlockingThreadLimit);
  Gate jobs_running(n);
  Gate answered(n);
  std::mutex mutex;
  std::size_t ok = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // `i` is copied because the loop moves on before the task runs; the gates and the counter are
    // shared by reference.
    spawn([&, i] {
      spawn_blocking<std::size_t>([&, i] {
        jobs_running.arrive();
        jobs_running.wait_for_all();
        return i;
      }).then([&, i](JoinResult<std::size_t> result) {
        {
          std::lock_guard lock(mutex);
          if (result == JoinResult<std::size_t>(i)) ++ok;
        }
        // Arriving comes after the count is updated, so once the gate is full `ok` is final.
        answered.arrive();
      });
    });
  }
  ASSERT_TRUE(answered.wait_for_all());
  std::lock_guard lock(mutex);
  EXPECT_EQ(ok, n);
}

}  // namespace
}  // namespace platform::runtime
