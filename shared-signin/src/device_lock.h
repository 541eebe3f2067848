// The lock between the processes (and threads) that change the shared sign-in: the presence
// of "device.lock" in the sign-in directory, made by exclusive creation.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "shared-signin/src/unique_fd.h"

namespace signin {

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

// A held lock. Move-only; released by release() or, at the latest, on destruction.
class DeviceLock {
 public:
  // Creates the directory when missing, makes it 0700 and takes the lock, trying every 40 ms
  // for up to `wait`. A lock file older than 20 s is removed as stale.
  static std::expected<DeviceLock, LockError> acquire(const std::filesystem::path& dir,
                                                      std::chrono::milliseconds wait);

  // Removes the lock file when it is still the one this lock made; does nothing once released.
  void release();

  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();

  const std::filesystem::path& path() const { return path_; }
  bool held() const { return held_; }

 private:
  // Tells the lock file this lock made from one made later, even on a reused inode number.
  struct FileIdentity {
    std::uint32_t device_major = 0, device_minor = 0;
    std::uint64_t inode = 0;
    bool has_birth = false;  // the file system reports a birth time
    std::int64_t birth_sec = 0;
    std::uint32_t birth_nsec = 0;
    bool operator==(const FileIdentity&) const = default;
  };

  DeviceLock(std::filesystem::path path, UniqueFd dir, FileIdentity identity);
  static std::optional<FileIdentity> identity_of(int dir_fd, const char* name, int flags);

  std::filesystem::path path_;
  UniqueFd dir_;
  FileIdentity identity_;
  bool held_ = false;
};

}  // namespace signin
