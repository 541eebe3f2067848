#include "platform/runtime/runtime.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace platform::runtime {
namespace {

using Work = std::move_only_function<void()>;

void run_work(gpointer data, gpointer) {
  std::unique_ptr<Work> work(static_cast<Work*>(data));
  try {
    (*work)();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "async task ended with an exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "async task ended with an exception\n");
  }
}

GThreadPool* new_pool(std::size_t threads, bool exclusive) {
  GError* error = nullptr;
  GThreadPool* pool =
      g_thread_pool_new(run_work, nullptr, static_cast<gint>(threads), exclusive, &error);
  if (!pool) {
    std::fprintf(stderr, "cannot start the async run time: %s\n", error->message);
    std::abort();
  }
  return pool;
}

struct Runtime {
  std::size_t task_threads = std::max(1u, g_get_num_processors());
  GThreadPool* tasks = new_pool(task_threads, true);
  GThreadPool* blocking = new_pool(kBlockingThreadLimit, false);
};

// Lives until the process exits; work still queued then is never run.
Runtime& runtime() {
  static Runtime* instance = new Runtime;
  return *instance;
}

// False when no thread could be started for the work. It stays queued all the same and runs
// once a pool thread is free.
bool push(GThreadPool* pool, Work work) {
  GError* error = nullptr;
  if (!g_thread_pool_push(pool, new Work(std::move(work)), &error)) {
    std::fprintf(stderr, "cannot start a worker thread: %s\n", error->message);
    g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace

void init_async_runtime() { runtime(); }

std::size_t task_thread_count() { return runtime().task_threads; }

void spawn(Work task) { push(runtime().tasks, std::move(task)); }

namespace detail {

void push_task(Work task) { spawn(std::move(task)); }

bool push_blocking(Work job) {
  GThreadPool* pool = runtime().blocking;
  return push(pool, std::move(job)) || g_thread_pool_get_num_threads(pool) > 0;
}

}  // namespace detail
}  // namespace platform::runtime
