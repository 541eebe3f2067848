#include "shared-signin/src/device_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/shared-signin/temp_dir.h"

namespace signin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

unsigned mode_of(const fs::path& path) {
  struct stat st{};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Sets the modification time of the file itself (a symbolic link is not followed).
void set_mtime_from_now(const fs::path& path, std::chrono::seconds offset) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  timespec times[2] = {now, now};
  times[1].tv_sec += offset.count();
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class DeviceLockTest : public testing::Test {
 protected:
  test::TempDir temp;
  fs::path dir = temp.path() / "parent" / "signin";
  fs::path lock_file = dir / "device.lock";
};

TEST_F(DeviceLockTest, CreatesDirectoryAndLockFile) {
  const mode_t old_mask = ::umask(022);
  auto lock = DeviceLock::acquire(dir, 3s);
  ::umask(old_mask);
  ASSERT_TRUE(lock) << lock.error().text;
  EXPECT_TRUE(lock->held());
  EXPECT_EQ(lock->path(), lock_file);
  EXPECT_EQ(read_file(lock_file), std::to_string(::getpid()) + "\n");
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_EQ(mode_of(dir.parent_path()), 0755u);  // parents keep the requested 0777 less umask
  EXPECT_EQ(mode_of(lock_file), 0644u);
  lock->release();
  EXPECT_FALSE(lock->held());
  EXPECT_FALSE(fs::exists(lock_file));
}

TEST_F(DeviceLockTest, NewDirectoryIsPrivateUnderAnyUmask) {
  for (const mode_t mask : {000, 002, 077, 0277}) {
    const fs::path made = temp.path() / ("umask-" + std::to_string(mask)) / "signin";
    fs::create_directory(made.parent_path());  // only the directory itself under the mask
    const mode_t old_mask = ::umask(mask);
    auto lock = DeviceLock::acquire(made, 0s);
    ::umask(old_mask);
    ASSERT_TRUE(lock) << mask << ": " << lock.error().text;
    EXPECT_EQ(mode_of(made), 0700u) << mask;
  }
  // A trailing solidus names the same directory.
  auto lock = DeviceLock::acquire(temp.path() / "trailing/", 0s);
  ASSERT_TRUE(lock) << lock.error().text;
  EXPECT_EQ(mode_of(temp.path() / "trailing"), 0700u);
}

TEST_F(DeviceLockTest, ExistingDirectoryIsMadePrivate) {
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms(0775));
  auto lock = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(lock) << lock.error().text;
  EXPECT_EQ(mode_of(dir), 0700u);
}

TEST_F(DeviceLockTest, FreshLockFileGivesBusyAfterTheWait) {
  fs::create_directories(dir);
  write_file(lock_file, "999999\n");
  const auto start = std::chrono::steady_clock::now();
  const auto lock = DeviceLock::acquire(dir, 3s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(read_file(lock_file), "999999\n");
}

TEST_F(DeviceLockTest, StalenessByModificationTime) {
  fs::create_directories(dir);
  write_file(lock_file, "1\n");

  set_mtime_from_now(lock_file, -19s);
  auto lock = DeviceLock::acquire(dir, 100ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);

  set_mtime_from_now(lock_file, 3600s);  // the future is never stale
  lock = DeviceLock::acquire(dir, 100ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);

  set_mtime_from_now(lock_file, -21s);
  lock = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(lock) << lock.error().text;
  EXPECT_EQ(read_file(lock_file), std::to_string(::getpid()) + "\n");
}

TEST_F(DeviceLockTest, StaleLockThatCannotBeRemovedEndsBusy) {
  // A non-empty directory in place of the lock file: old, but unlink fails.
  fs::create_directories(lock_file / "inside");
  set_mtime_from_now(lock_file, -3600s);
  const auto lock = DeviceLock::acquire(dir, 200ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);
  EXPECT_TRUE(fs::is_directory(lock_file));
}

TEST_F(DeviceLockTest, DirectoryThatCannotBeMadeGivesIo) {
  write_file(temp.path() / "file", "x");
  const auto lock = DeviceLock::acquire(temp.path() / "file" / "signin", 1s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Io);
  EXPECT_FALSE(lock.error().text.empty());
}

TEST_F(DeviceLockTest, ReleaseRemovesOnlyItsOwnFileAndOnlyOnce) {
  auto lock = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(lock);
  lock->release();
  write_file(lock_file, "another holder\n");
  lock->release();  // already released: does nothing
  EXPECT_EQ(read_file(lock_file), "another holder\n");
  fs::remove(lock_file);

  // Another process judged this lock stale and took it over: its file stays.
  lock = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(lock);
  fs::remove(lock_file);
  write_file(lock_file, "taken over\n");
  lock->release();
  EXPECT_FALSE(lock->held());
  EXPECT_EQ(read_file(lock_file), "taken over\n");
}

TEST_F(DeviceLockTest, DestructionReleases) {
  {
    auto lock = DeviceLock::acquire(dir, 0s);
    ASSERT_TRUE(lock);
    const DeviceLock moved = std::move(*lock);
    EXPECT_FALSE(lock->held());
    EXPECT_TRUE(moved.held());
  }
  EXPECT_FALSE(fs::exists(lock_file));
}

std::size_t thread_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// A holder that takes longer than the staleness limit keeps its lock: the file's modification
// time is refreshed while it is held, also after the lock has been moved.
TEST_F(DeviceLockTest, HeldLockIsKeptFresh) {
  auto acquired = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(acquired) << acquired.error().text;
  DeviceLock lock = std::move(*acquired);
  set_mtime_from_now(lock_file, -18s);  // as after 18 s without refreshing
  std::this_thread::sleep_for(kLockRefreshEvery + 700ms);

  struct stat st{};
  ASSERT_EQ(::stat(lock_file.c_str(), &st), 0);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  EXPECT_LE(now.tv_sec - st.st_mtim.tv_sec, 2);
  const auto other = DeviceLock::acquire(dir, 0s);
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().kind, LockError::Kind::Busy);
  lock.release();
  EXPECT_FALSE(fs::exists(lock_file));
}

TEST_F(DeviceLockTest, ReleaseStopsTheRefreshingAtOnce) {
  const std::size_t before = thread_count();
  auto lock = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(lock) << lock.error().text;
  EXPECT_EQ(thread_count(), before + 1);
  const auto start = std::chrono::steady_clock::now();
  lock->release();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);  // not one refresh period
  EXPECT_EQ(thread_count(), before);
}

// The child takes the lock, reports on `ready`, and releases when `go` is written to.
pid_t hold_lock_in_child(const fs::path& dir, int ready_fd, int go_fd) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  auto lock = DeviceLock::acquire(dir, 1s);
  const char status = lock ? 'y' : 'n';
  if (::write(ready_fd, &status, 1) != 1) ::_exit(2);
  char ignored;
  if (::read(go_fd, &ignored, 1) != 1) ::_exit(2);
  if (lock) lock->release();
  ::_exit(0);
}

TEST_F(DeviceLockTest, ExcludesAnotherProcessUntilItReleases) {
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = hold_lock_in_child(dir, ready[1], go[0]);
  char status = 0;
  ASSERT_EQ(::read(ready[0], &status, 1), 1);
  ASSERT_EQ(status, 'y');

  auto lock = DeviceLock::acquire(dir, 200ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);

  ASSERT_EQ(::write(go[1], "g", 1), 1);
  lock = DeviceLock::acquire(dir, 10s);
  EXPECT_TRUE(lock);
  int exit_status = 0;
  ASSERT_EQ(::waitpid(child, &exit_status, 0), child);
  EXPECT_EQ(exit_status, 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

// Eight processes take the lock 200 times each around a section that detects overlap.
TEST_F(DeviceLockTest, ContentionNeverOverlaps) {
  constexpr int kProcesses = 8;
  constexpr int kRounds = 200;
  fs::create_directories(dir);
  const fs::path marker = temp.path() / "inside";
  const fs::path counter = temp.path() / "counter";
  write_file(counter, "0");

  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int round = 0; round < kRounds; ++round) {
        auto lock = DeviceLock::acquire(dir, 60s);
        if (!lock) ::_exit(3);
        const int inside = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (inside < 0) ::_exit(4);  // someone else is in the section
        ::close(inside);
        const int count = std::stoi(read_file(counter));
        write_file(counter, std::to_string(count + 1));
        if (::unlink(marker.c_str()) != 0) ::_exit(5);
        lock->release();
        ::usleep(200 + (::getpid() % 7) * 100);  // let the others in now and then
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(read_file(counter), std::to_string(kProcesses * kRounds));
  EXPECT_FALSE(fs::exists(dir / "device.lock"));
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// Eight contenders find the lock file left stale by a process that ended and all judge it
// stale at once; whoever removes it, no two may hold the lock together, and nothing is left.
TEST_F(DeviceLockTest, ContendersOverAStaleLockFileNeverOverlap) {
  constexpr int kContenders = 8;
  constexpr int kRounds = 200;
  fs::create_directories(dir);
  int overlapping_rounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    write_file(lock_file, "1\n");
    set_mtime_from_now(lock_file, -3600s);
    std::atomic<bool> go{false};
    std::atomic<int> inside{0}, most_inside{0}, holders{0};
    std::vector<std::thread> contenders;
    for (int c = 0; c < kContenders; ++c)
      contenders.emplace_back([&] {
        while (!go) std::this_thread::yield();
        auto lock = DeviceLock::acquire(dir, 0ms);  // losers give up at once: rounds stay short
        if (!lock) return;
        ++holders;
        const int now_inside = ++inside;
        int most = most_inside.load();
        while (now_inside > most && !most_inside.compare_exchange_weak(most, now_inside)) {
        }
        std::this_thread::sleep_for(5ms);
        --inside;
        lock->release();
      });
    go = true;
    for (auto& contender : contenders) contender.join();
    if (most_inside > 1) ++overlapping_rounds;
    EXPECT_GE(holders, 1) << "round " << round;
    EXPECT_EQ(names_in(dir), std::vector<std::string>{}) << "round " << round;
  }
  EXPECT_EQ(overlapping_rounds, 0) << "of " << kRounds << " rounds";
}

// A process that ended while removing a stale lock leaves its removal marker behind; once that
// is old too, both go and the lock is taken at once.
TEST_F(DeviceLockTest, LeftoversOfAProcessThatEndedWhileRemovingAreCleared) {
  fs::create_directories(dir);
  write_file(lock_file, "1\n");
  set_mtime_from_now(lock_file, -3600s);
  const fs::path marker = dir / "device.lock.removing";
  write_file(marker, "");

  set_mtime_from_now(marker, -1s);  // another process is removing it right now
  auto lock = DeviceLock::acquire(dir, 100ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);

  set_mtime_from_now(marker, -3600s);
  lock = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(lock) << lock.error().text;
  EXPECT_EQ(read_file(lock_file), std::to_string(::getpid()) + "\n");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"device.lock"});
}

// The directory may be made by another local user first (in the shared temporary directory).
TEST_F(DeviceLockTest, SymlinkedDirectoryIsRefused) {
  const fs::path target = temp.path() / "elsewhere";
  fs::create_directories(target);
  fs::permissions(target, fs::perms(0755));
  fs::create_directories(dir.parent_path());
  fs::create_directory_symlink(target, dir);
  const auto lock = DeviceLock::acquire(dir, 0s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Io);
  EXPECT_FALSE(fs::exists(target / "device.lock"));
  EXPECT_EQ(mode_of(target), 0755u);
}

TEST_F(DeviceLockTest, DirectoryOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a directory away";
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms(0777));
  ASSERT_EQ(::chown(dir.c_str(), 12345, 12345), 0);
  const auto lock = DeviceLock::acquire(dir, 0s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Io);
  EXPECT_EQ(mode_of(dir), 0777u);  // not ours: its mode is left alone
  EXPECT_FALSE(fs::exists(lock_file));
}

TEST_F(DeviceLockTest, SymlinkedLockFileIsNeverFollowed) {
  fs::create_directories(dir);
  const fs::path target = temp.path() / "victim";
  write_file(target, "keep me");
  fs::create_symlink(target, lock_file);

  auto lock = DeviceLock::acquire(dir, 100ms);  // a fresh link counts as a held lock
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::Busy);

  // The link's own age counts, not its target's: an old link is removed, the target kept.
  set_mtime_from_now(target, -3600s);
  lock = DeviceLock::acquire(dir, 100ms);
  ASSERT_FALSE(lock);
  set_mtime_from_now(lock_file, -3600s);
  lock = DeviceLock::acquire(dir, 0s);
  ASSERT_TRUE(lock) << lock.error().text;
  EXPECT_FALSE(fs::is_symlink(lock_file));
  EXPECT_EQ(read_file(target), "keep me");
}

}  // namespace
}  // namespace signin
