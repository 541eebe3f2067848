// The async run time: a pool of task threads and a pool of threads for blocking jobs,
// shared by the whole process.
//
// Task pool: one thread per processor core, all started with the run time. Tasks must not
// block for long; they wait for blocking work through spawn_blocking(...).then(...).
// Blocking pool: up to kBlockingThreadLimit threads, started on demand; threads left idle
// go back to GLib's shared spare threads, which keeps a few and ends the rest.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "platform/runtime/join_handle.h"

namespace platform::runtime {

inline constexpr std::size_t kBlockingThreadLimit = 64;

// Creates the run time once per process; later calls (and spawn, spawn_blocking) reuse it.
void init_async_runtime();

std::size_t task_thread_count();

// Starts a detached task on the task pool. An exception that escapes the task is reported
// on standard error and ends only that task.
void spawn(std::move_only_function<void()> task);

namespace detail {
// False when the pool could not start a thread for the job and has none that could run it.
bool push_blocking(std::move_only_function<void()> job);
}  // namespace detail

// Starts `job` on the blocking pool. Its result, or a JoinError when it threw or was
// dropped before running, reaches the handle's continuation. When the pool cannot start a
// thread and has none running, the job is cancelled at once and never runs.
template <class T>
JoinHandle<T> spawn_blocking(std::move_only_function<T()> job) {
  auto state = std::make_shared<detail::JoinState<T>>();
  const bool queued = detail::push_blocking(
      [job = detail::BlockingJob<T>(state, std::move(job))]() mutable { job.run(); });
  if (!queued && state->claim()) state->complete(std::unexpected(JoinError::cancelled));
  return JoinHandle<T>(std::move(state));
}

}  // namespace platform::runtime
