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

void push(GThreadPool* pool, Work work) {
  GError* error = nullptr;
  // On failure the work stays queued and runs once a pool thread is free.
  if (!g_thread_pool_push(pool, new Work(std::move(work)), &error)) {
    std::fprintf(stderr, "cannot start a worker thread: %s\n", error->message);
    g_error_free(error);
  }
}

}  // namespace

void init_async_runtime() { runtime(); }

std::size_t task_thread_count() { return runtime().task_threads; }

void spawn(Work task) { push(runtime().tasks, std::move(task)); }

namespace detail {

void push_task(Work task) { spawn(std::move(task)); }

void push_blocking(Work job) { push(runtime().blocking, std::move(job)); }

}  // namespace detail
}  // namespace platform::runtime
