#include "shared-signin/src/device_lock.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "shared-signin/src/os_error.h"
#include "shared-signin/src/private_dir.h"

namespace signin {
namespace {

constexpr char kLockName[] = "device.lock";
constexpr char kGuardName[] = "device.lock.removing";

LockError io_error(std::string text) { return {LockError::Kind::Io, std::move(text)}; }

__int128 nanoseconds(const timespec& t) {
  return static_cast<__int128>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Stale when the modification time is more than 20 s in the past; a time in the future is not.
bool stale(const FileStatus& file) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const __int128 age = nanoseconds(now) - nanoseconds(file.modified);
  return age > static_cast<__int128>(
                   std::chrono::duration_cast<std::chrono::nanoseconds>(kLockStaleAfter).count());
}

bool same_file(const FileStatus& a, const FileStatus& b) {
  return a.identity == b.identity && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

// "device.lock.stale.<pid>.<random>": the pid keeps processes apart, the random part threads
// and processes in other pid namespaces.
std::string aside_name() {
  static std::atomic<std::uint64_t> fallback_counter{0};
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
    random =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (++fallback_counter << 48);
  char name[64];
  std::snprintf(name, sizeof name, "%s.stale.%ld.%016" PRIx64, kLockName,
                static_cast<long>(::getpid()), random);
  return name;
}

// Returns a file moved aside to `name` and drops the aside name. When yet another file was made
// under `name` meanwhile, that one stays and the moved one is dropped: for the lock file, its
// holder and the newer one then both believe they hold the lock. That window is the few system
// calls between the move and the link, and only opens when a fresh file was moved aside.
void put_back(int dir_fd, const char* aside, const char* name) {
  if (::linkat(dir_fd, aside, dir_fd, name, 0) == 0 || errno == EEXIST) {
    ::unlinkat(dir_fd, aside, 0);
    return;
  }
  // No hard links on this file system (or not a plain file): move it back instead.
  if (::renameat(dir_fd, aside, dir_fd, name) != 0) ::unlinkat(dir_fd, aside, 0);
}

// Removes `name` when it is still the file `judged`, and only then: removing by name could
// remove a file that another process made after removing the judged one itself. So the file is
// first moved to a name of this call's own and looked at there; a different file is put back.
// False when it was gone, replaced, or cannot be removed (a directory, no permission).
bool remove_if_same(int dir_fd, const char* name, const FileStatus& judged) {
  if (judged.is_directory) return false;  // unlink cannot remove it
  const std::string aside = aside_name();
  if (::renameat(dir_fd, name, dir_fd, aside.c_str()) != 0) return false;
  const auto moved = file_status(dir_fd, aside.c_str(), AT_SYMLINK_NOFOLLOW);
  if (moved && same_file(*moved, judged) && ::unlinkat(dir_fd, aside.c_str(), 0) == 0) return true;
  put_back(dir_fd, aside.c_str(), name);
  return false;
}

// The right, among the processes of this program, to remove a stale lock file: two that judged
// the same file stale would otherwise race, and while one had a fresh lock moved aside to look
// at it, a third could make another. Taken by exclusive creation of "device.lock.removing";
// one left by a process that ended while removing is itself removed once older than 20 s.
struct RemovalGuard {
  int dir_fd = -1;
  FileIdentity identity;

  static std::optional<RemovalGuard> take(int dir_fd) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const UniqueFd file(
          ::openat(dir_fd, kGuardName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
      if (file.get() >= 0) {
        if (const auto status = file_status(file.get(), "", AT_EMPTY_PATH))
          return std::optional<RemovalGuard>(std::in_place, dir_fd, status->identity);
        ::unlinkat(dir_fd, kGuardName, 0);
        return std::nullopt;
      }
      if (errno != EEXIST) return std::nullopt;
      const auto left = file_status(dir_fd, kGuardName, AT_SYMLINK_NOFOLLOW);
      if (!left || !stale(*left) || !remove_if_same(dir_fd, kGuardName, *left)) return std::nullopt;
    }
    return std::nullopt;
  }

  RemovalGuard(int dir_fd, FileIdentity identity) : dir_fd(dir_fd), identity(identity) {}
  RemovalGuard(const RemovalGuard&) = delete;
  RemovalGuard& operator=(const RemovalGuard&) = delete;
  ~RemovalGuard() {
    const auto guard = file_status(dir_fd, kGuardName, AT_SYMLINK_NOFOLLOW);
    if (guard && guard->identity == identity) ::unlinkat(dir_fd, kGuardName, 0);
  }
};

// Removes the lock file when it is (still) stale. True when removed; false when it is not stale
// any more, another process of this program is removing it, or it cannot be removed, which the
// caller waits on like a fresh lock.
bool remove_stale_lock(int dir_fd) {
  const auto guard = RemovalGuard::take(dir_fd);
  if (!guard) return false;
  // Judged again under the guard: another process may have removed it and taken the lock since.
  const auto judged = file_status(dir_fd, kLockName, AT_SYMLINK_NOFOLLOW);
  return judged && stale(*judged) && remove_if_same(dir_fd, kLockName, *judged);
}

}  // namespace

std::expected<DeviceLock, LockError> DeviceLock::acquire(const std::filesystem::path& dir,
                                                         std::chrono::milliseconds wait) {
  if (auto made = make_private_dir(dir); !made)
    return std::unexpected(io_error(std::move(made.error())));
  auto dir_fd = open_private_dir(dir, DirMode::make_private);
  if (!dir_fd) return std::unexpected(io_error(std::move(dir_fd.error())));

  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    UniqueFd file(::openat(dir_fd->get(), kLockName,
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() >= 0) {
      const auto status = file_status(file.get(), "", AT_EMPTY_PATH);
      if (!status) {
        const int error = errno;
        ::unlinkat(dir_fd->get(), kLockName, 0);
        return std::unexpected(io_error(os_error_text(error)));
      }
      const std::string pid = std::to_string(::getpid()) + "\n";
      [[maybe_unused]] const auto written = ::write(file.get(), pid.data(), pid.size());
      std::unique_ptr<LockKeeper> keeper;
      try {
        keeper = std::make_unique<LockKeeper>(std::move(file), kLockRefreshEvery);
      } catch (const std::system_error& error) {  // no thread for the refreshing
        ::unlinkat(dir_fd->get(), kLockName, 0);
        return std::unexpected(io_error(error.what()));
      }
      return DeviceLock(dir / kLockName, std::move(*dir_fd), status->identity, std::move(keeper));
    }
    if (errno != EEXIST) return std::unexpected(io_error(os_error_text(errno)));
    // A symbolic link in place of the lock file is dated, and removed, as itself: nothing
    // outside the directory is looked at, and a dangling link ages like a file. After the
    // removal of a stale file the lock is tried again at once; a stale file that someone else
    // removed, or that cannot be removed, is waited on like a fresh one.
    const auto lock_file = file_status(dir_fd->get(), kLockName, AT_SYMLINK_NOFOLLOW);
    if (lock_file && stale(*lock_file) && remove_stale_lock(dir_fd->get())) continue;
    if (std::chrono::steady_clock::now() - start >= wait)
      return std::unexpected(LockError{LockError::Kind::Busy, {}});
    std::this_thread::sleep_for(kLockRetryPause);
  }
}

DeviceLock::DeviceLock(std::filesystem::path path, UniqueFd dir, FileIdentity identity,
                       std::unique_ptr<LockKeeper> keeper)
    : path_(std::move(path)),
      dir_(std::move(dir)),
      identity_(identity),
      keeper_(std::move(keeper)),
      held_(true) {}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)),
      dir_(std::move(other.dir_)),
      identity_(other.identity_),
      keeper_(std::move(other.keeper_)),
      held_(std::exchange(other.held_, false)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    dir_ = std::move(other.dir_);
    identity_ = other.identity_;
    keeper_ = std::move(other.keeper_);
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

DeviceLock::~DeviceLock() { release(); }

void DeviceLock::release() {
  if (!held_) return;
  held_ = false;
  keeper_.reset();  // no refresh after this point can touch the file
  // A holder past the staleness limit may have lost the file to another process, which then
  // made its own: only the file this lock created is removed.
  const auto lock_file = file_status(dir_.get(), kLockName, AT_SYMLINK_NOFOLLOW);
  if (lock_file && lock_file->identity == identity_) ::unlinkat(dir_.get(), kLockName, 0);
  dir_.reset();
}

}  // namespace signin
