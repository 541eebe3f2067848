#include "shared-signin/src/device_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "shared-signin/src/os_error.h"
#include "shared-signin/src/private_dir.h"

namespace signin {
namespace {

constexpr char kLockName[] = "device.lock";

LockError io_error(std::string text) { return {LockError::Kind::Io, std::move(text)}; }

__int128 nanoseconds(const timespec& t) {
  return static_cast<__int128>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Stale when the lock file's modification time is more than 20 s in the past; an unreadable
// time or one in the future is not stale. A symbolic link in its place is dated, and removed,
// as itself: nothing outside the directory is looked at, and a dangling link ages like a file.
bool lock_file_stale(int dir_fd) {
  struct stat st {};
  if (::fstatat(dir_fd, kLockName, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const __int128 age = nanoseconds(now) - nanoseconds(st.st_mtim);
  return age > static_cast<__int128>(
                   std::chrono::duration_cast<std::chrono::nanoseconds>(kLockStaleAfter).count());
}

}  // namespace

std::optional<DeviceLock::FileIdentity> DeviceLock::identity_of(int dir_fd, const char* name,
                                                                int flags) {
  struct statx st {};
  if (::statx(dir_fd, name, flags, STATX_INO | STATX_BTIME, &st) != 0) return std::nullopt;
  FileIdentity identity{
      .device_major = st.stx_dev_major, .device_minor = st.stx_dev_minor, .inode = st.stx_ino};
  if (st.stx_mask & STATX_BTIME) {
    identity.has_birth = true;
    identity.birth_sec = st.stx_btime.tv_sec;
    identity.birth_nsec = st.stx_btime.tv_nsec;
  }
  return identity;
}

std::expected<DeviceLock, LockError> DeviceLock::acquire(const std::filesystem::path& dir,
                                                         std::chrono::milliseconds wait) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return std::unexpected(io_error(ec.message() + " (" + std::to_string(ec.value()) + ")"));
  auto dir_fd = open_private_dir(dir, DirMode::make_private);
  if (!dir_fd) return std::unexpected(io_error(std::move(dir_fd.error())));

  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    UniqueFd file(::openat(dir_fd->get(), kLockName,
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() >= 0) {
      const auto identity = identity_of(file.get(), "", AT_EMPTY_PATH);
      if (!identity) {
        const int error = errno;
        ::unlinkat(dir_fd->get(), kLockName, 0);
        return std::unexpected(io_error(os_error_text(error)));
      }
      const std::string pid = std::to_string(::getpid()) + "\n";
      [[maybe_unused]] const auto written = ::write(file.get(), pid.data(), pid.size());
      return DeviceLock(dir / kLockName, std::move(*dir_fd), *identity);
    }
    if (errno != EEXIST) return std::unexpected(io_error(os_error_text(errno)));
    // A stale file that was removed (or vanished) is retried at once; one that cannot be
    // removed is waited on like a fresh one, so the wait still ends in Busy.
    if (lock_file_stale(dir_fd->get()) &&
        (::unlinkat(dir_fd->get(), kLockName, 0) == 0 || errno == ENOENT))
      continue;
    if (std::chrono::steady_clock::now() - start >= wait)
      return std::unexpected(LockError{LockError::Kind::Busy, {}});
    std::this_thread::sleep_for(kLockRetryPause);
  }
}

DeviceLock::DeviceLock(std::filesystem::path path, UniqueFd dir, FileIdentity identity)
    : path_(std::move(path)), dir_(std::move(dir)), identity_(identity), held_(true) {}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)),
      dir_(std::move(other.dir_)),
      identity_(other.identity_),
      held_(std::exchange(other.held_, false)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    dir_ = std::move(other.dir_);
    identity_ = other.identity_;
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

DeviceLock::~DeviceLock() { release(); }

void DeviceLock::release() {
  if (!held_) return;
  held_ = false;
  // A holder past the staleness limit may have lost the file to another process, which then
  // made its own: only the file this lock created is removed.
  if (identity_of(dir_.get(), kLockName, AT_SYMLINK_NOFOLLOW) == identity_)
    ::unlinkat(dir_.get(), kLockName, 0);
  dir_.reset();
}

}  // namespace signin
