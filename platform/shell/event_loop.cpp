/*
 * Collects tasks from any thread under a mutex and runs them from a GLib source on the loop's
 * context. The source exists only while work is pending: a post attaches it, and the drain that
 * empties the queue removes it. Closing destroys the source and drops what is still queued.
 */
#include "platform/shell/event_loop.h"

#include <utility>

#include "platform/shell/main_queue.h"

namespace platform::shell {

bool EventLoopProxy::post(MainTask task) const { return queue_->post(std::move(task)); }

bool EventLoopProxy::is_main_thread() const { return queue_->is_main_thread(); }

bool EventLoopProxy::closed() const { return queue_->closed(); }

namespace detail {

// Records the constructing thread as the main one, so the queue must be made on the thread that
// runs the loop.
MainQueue::MainQueue(GMainContext* context)
    : context_(context), main_thread_(std::this_thread::get_id()) {}

bool MainQueue::post(MainTask task) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    lock.unlock();  // the task's destructor may post again
    return false;
  }
  tasks_.push_back(std::move(task));
  if (!source_) {
    source_ = g_idle_source_new();
    // Idle sources default to a lower priority, at which steady default-priority events could hold
    // tasks back.
    g_source_set_priority(source_, G_PRIORITY_DEFAULT);
    // The source owns a reference to the queue, which keeps it alive for drain.
    g_source_set_callback(
        source_, &MainQueue::drain, new std::shared_ptr<MainQueue>(shared_from_this()),
        [](gpointer data) { delete static_cast<std::shared_ptr<MainQueue>*>(data); });
    g_source_attach(source_, context_);
  }
  return true;
}

bool MainQueue::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void MainQueue::close() {
  // Declared outside the locked block: the tasks die after the mutex is released, so a destructor
  // that posts cannot deadlock.
  std::deque<MainTask> dropped;
  GSource* source = nullptr;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(tasks_);
    source = std::exchange(source_, nullptr);
  }
  if (source) {
    g_source_destroy(source);
    g_source_unref(source);
  }
}

// Runs the tasks queued when the drain began (later ones wait for the next turn, so a task
// that posts cannot keep the loop from its other sources).
gboolean MainQueue::drain(gpointer data) {
  MainQueue& queue = **static_cast<std::shared_ptr<MainQueue>*>(data);
  std::size_t count = 0;
  {
    std::lock_guard lock(queue.mutex_);
    count = queue.tasks_.size();
  }
  for (std::size_t i = 0; i < count; ++i) {
    MainTask task;
    {
      std::lock_guard lock(queue.mutex_);
      if (queue.closed_ || queue.tasks_.empty()) break;
      task = std::move(queue.tasks_.front());
      queue.tasks_.pop_front();
    }
    // Runs unlocked, so a task may post or close the queue itself.
    task();
  }
  std::lock_guard lock(queue.mutex_);
  // Checked under the same lock that clears source_: a concurrent post is either seen here or
  // attaches a new source.
  if (!queue.closed_ && !queue.tasks_.empty()) return G_SOURCE_CONTINUE;
  if (queue.source_) {
    g_source_unref(queue.source_);
    queue.source_ = nullptr;
  }
  return G_SOURCE_REMOVE;
}

}  // namespace detail
}  // namespace platform::shell
