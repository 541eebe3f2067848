#include "src/main/context_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <expected>
#include <string>

#include "config/generated_context.h"
#include "src/main/fatal.h"

namespace orvane {
namespace {

struct ContextJob {
  explicit ContextJob(config::EmbeddedAssetStore store) : store(std::move(store)) {}
  config::EmbeddedAssetStore store;
  std::expected<platform::shell::ApplicationContext, std::string> result =
      std::unexpected(std::string());
};

void* run_context_job(void* data) {
  auto& job = *static_cast<ContextJob*>(data);
  try {
    job.result = config::generated_context(std::move(job.store));
  } catch (const std::exception& error) {
    job.result = std::unexpected(std::string(error.what()));
  } catch (...) {
    job.result = std::unexpected(std::string());
  }
  return nullptr;
}

[[noreturn]] void thread_not_created(int error) {
  fatal("unable to create thread with 8MiB stack: " + std::string(std::strerror(error)));
}

}  // namespace

platform::shell::ApplicationContext build_context_on_own_thread(config::EmbeddedAssetStore store) {
  ContextJob job(std::move(store));
  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes)) thread_not_created(error);
  if (const int error = pthread_attr_setstacksize(&attributes, kContextThreadStackSize)) {
    thread_not_created(error);
  }
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, run_context_job, &job);
  pthread_attr_destroy(&attributes);
  if (error) thread_not_created(error);
  pthread_join(thread, nullptr);

  if (!job.result) {
    std::string line = "the application context failed during creation";
    if (!job.result.error().empty()) line += ": " + job.result.error();
    fatal(line);
  }
  return *std::move(job.result);
}

}  // namespace orvane
