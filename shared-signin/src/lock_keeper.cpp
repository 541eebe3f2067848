#include "shared-signin/src/lock_keeper.h"

#include <sys/stat.h>

#include <utility>

namespace signin {

LockKeeper::LockKeeper(UniqueFd file, std::chrono::milliseconds every)
    : file_(std::move(file)),
      every_(every),
      thread_([this](std::stop_token stop) { run(std::move(stop)); }) {}

LockKeeper::~LockKeeper() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void LockKeeper::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // The descriptor names the file this holder made, so a file that another process put under
  // the same name is never touched. A failed refresh is tried again at the next turn.
  for (;;) {
    wake_.wait_for(lock, stop, every_, [] { return false; });
    if (stop.stop_requested()) return;
    ::futimens(file_.get(), nullptr);
  }
}

}  // namespace signin
