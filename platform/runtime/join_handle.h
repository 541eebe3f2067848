// The handle of a blocking job: how a task learns the job's result without waiting for it.
#pragma once

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::runtime {

enum class JoinError {
  failed,     // the job threw
  cancelled,  // the job was dropped before it ran
};

template <class T>
using JoinResult = std::expected<T, JoinError>;

template <class T>
using Continuation = std::move_only_function<void(JoinResult<T>)>;

namespace detail {

void push_task(std::move_only_function<void()> task);

// Meeting point of a job's result and the continuation waiting for it; whichever comes
// second starts the continuation on the task pool.
template <class T>
class JoinState {
 public:
  void complete(JoinResult<T> result) {
    std::unique_lock lock(mutex_);
    if (completed_) return;
    completed_ = true;
    if (!continuation_) {
      result_.emplace(std::move(result));
      return;
    }
    Continuation<T> continuation = std::move(continuation_);
    lock.unlock();
    start(std::move(continuation), std::move(result));
  }

  // True for the one caller that may decide how the job ends: the pool thread that runs it,
  // or the spawner giving up on a pool that cannot start a thread for it.
  bool claim() { return !claimed_.exchange(true); }

  void set_continuation(Continuation<T> continuation) {
    std::unique_lock lock(mutex_);
    if (!result_) {
      continuation_ = std::move(continuation);
      return;
    }
    JoinResult<T> result = std::move(*result_);
    result_.reset();
    lock.unlock();
    start(std::move(continuation), std::move(result));
  }

 private:
  static void start(Continuation<T> continuation, JoinResult<T> result) {
    push_task([continuation = std::move(continuation), result = std::move(result)]() mutable {
      continuation(std::move(result));
    });
  }

  std::atomic<bool> claimed_ = false;
  std::mutex mutex_;
  bool completed_ = false;
  std::optional<JoinResult<T>> result_;
  Continuation<T> continuation_;
};

// A job as it sits in the blocking pool's queue. Destroyed without having run, it reports
// the job as cancelled.
template <class T>
class BlockingJob {
 public:
  BlockingJob(std::shared_ptr<JoinState<T>> state, std::move_only_function<T()> fn)
      : state_(std::move(state)), fn_(std::move(fn)) {}
  BlockingJob(BlockingJob&&) = default;
  BlockingJob& operator=(BlockingJob&&) = default;
  ~BlockingJob() {
    if (state_) state_->complete(std::unexpected(JoinError::cancelled));
  }

  void run() {
    std::shared_ptr<JoinState<T>> state = std::move(state_);
    if (state->claim()) state->complete(call());
  }

 private:
  JoinResult<T> call() {
    try {
      if constexpr (std::is_void_v<T>) {
        fn_();
        return {};
      } else {
        return fn_();
      }
    } catch (...) {
      return std::unexpected(JoinError::failed);
    }
  }

  std::shared_ptr<JoinState<T>> state_;
  std::move_only_function<T()> fn_;
};

}  // namespace detail

// Returned by spawn_blocking. Dropping it detaches the job: it still runs, its result is
// discarded.
template <class T>
class JoinHandle {
 public:
  explicit JoinHandle(std::shared_ptr<detail::JoinState<T>> state) : state_(std::move(state)) {}

  // Runs `continuation` on the task pool with the job's result once the job has ended (or
  // was cancelled); no thread waits in the meantime. Consumes the handle.
  void then(Continuation<T> continuation) && {
    std::shared_ptr<detail::JoinState<T>> state = std::move(state_);
    state->set_continuation(std::move(continuation));
  }

 private:
  std::shared_ptr<detail::JoinState<T>> state_;
};

}  // namespace platform::runtime
