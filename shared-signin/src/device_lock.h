// The lock between the processes (and threads) that change the shared sign-in: the presence
// of "device.lock" in the sign-in directory, made by exclusive creation.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/common/unique_fd.h"
#include "shared-signin/src/file_identity.h"
#include "shared-signin/src/lock_keeper.h"

namespace signin {

using platform::common::UniqueFd;

struct LockError {
  enum class Kind {
    Busy,  // the lock file was there, and not stale, for the whole wait
    Io,    // the directory or the lock file could not be made, or the directory is unsafe
  };
  Kind kind;
  std::string text;  // for Io: what failed
};

inline constexpr std::chrono::milliseconds kLockRetryPause{40};
inline constexpr std::chrono::seconds kLockStaleAfter{20};

// A held lock. Move-only; released by release() or, at the latest, on destruction. While held,
// it refreshes the lock file's modification time every 5 s, so that however long its holder
// takes, no other process judges it stale.
class DeviceLock {
 public:
  // Creates the directory when missing, makes it 0700 and takes the lock, trying every 40 ms
  // for up to `wait`. A lock file older than 20 s is removed as stale; a fresh lock that took
  // its place after the judgement is put back, not removed.
  static std::expected<DeviceLock, LockError> acquire(const std::filesystem::path& dir,
                                                      std::chrono::milliseconds wait);

  // Stops the refreshing, then removes the lock file when it is still the one this lock made;
  // does nothing once released.
  void release();

  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();

  const std::filesystem::path& path() const { return path_; }
  bool held() const { return held_; }

 private:
  DeviceLock(std::filesystem::path path, UniqueFd dir, FileIdentity identity,
             std::unique_ptr<LockKeeper> keeper);

  std::filesystem::path path_;
  UniqueFd dir_;
  FileIdentity identity_;
  std::unique_ptr<LockKeeper> keeper_;
  bool held_ = false;
};

}  // namespace signin
