// Keeps a held lock file fresh: other processes judge a lock stale by its modification time
// alone, so a holder busy for longer than the staleness limit would otherwise lose it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/common/unique_fd.h"

namespace signin {

using platform::common::UniqueFd;

inline constexpr std::chrono::seconds kLockRefreshEvery{5};

// Sets the modification time of the open file to now every `every`, on a thread of its own,
// until destroyed. Destruction stops the thread at once and waits for it.
class LockKeeper {
 public:
  LockKeeper(UniqueFd file, std::chrono::milliseconds every);
  LockKeeper(const LockKeeper&) = delete;
  LockKeeper& operator=(const LockKeeper&) = delete;
  ~LockKeeper();

 private:
  void run(std::stop_token stop);

  UniqueFd file_;
  std::chrono::milliseconds every_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: started once the members above exist
};

}  // namespace signin
