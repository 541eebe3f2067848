// The queue behind EventLoopProxy: tasks for the main thread, drained by one idle source.
#pragma once

#include <glib.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/shell/event_loop.h"

namespace platform::shell::detail {

struct MainQueue : std::enable_shared_from_this<MainQueue> {
  // Made on the thread that will run the event loop of `context` (not retained beyond it).
  explicit MainQueue(GMainContext* context);

  // Any thread. False, with `task` destroyed unrun, once the queue is closed.
  bool post(MainTask task);
  bool is_main_thread() const { return std::this_thread::get_id() == main_thread_; }
  bool closed() const;
  // Main thread, when the event loop has ended: refuses new tasks and destroys the queued
  // ones without running them.
  void close();

 private:
  static gboolean drain(gpointer data);

  GMainContext* const context_;
  const std::thread::id main_thread_;
  mutable std::mutex mutex_;
  std::deque<MainTask> tasks_;
  GSource* source_ = nullptr;  // our reference to the idle source while one is attached
  bool closed_ = false;
};

}  // namespace platform::shell::detail
