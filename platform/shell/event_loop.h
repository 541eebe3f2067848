// The one way to hand work to the main thread.
#pragma once

#include <functional>
#include <memory>

namespace platform::shell {

namespace detail {
struct MainQueue;
}

using MainTask = std::function<void()>;

// Copyable handle that any thread may hold. Tasks run on the main thread, in the order
// they were posted. Once the event loop has ended, post() returns false and the task is
// destroyed without running (so a std::promise it captured is broken, never left hanging).
class EventLoopProxy {
 public:
  bool post(MainTask task) const;
  // True on the thread that runs the event loop.
  bool is_main_thread() const;
  // True once the event loop has ended.
  bool closed() const;

  explicit EventLoopProxy(std::shared_ptr<detail::MainQueue> queue) : queue_(std::move(queue)) {}

 private:
  std::shared_ptr<detail::MainQueue> queue_;
};

}  // namespace platform::shell
