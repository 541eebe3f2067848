// What tells a file from another made later under the same name, and one look at a file.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <optional>

namespace signin {

// Device, inode and birth time: the same even after a rename or a new link, and different for
// a later file that reuses the inode number (where the file system reports birth times).
struct FileIdentity {
  std::uint32_t device_major = 0, device_minor = 0;
  std::uint64_t inode = 0;
  bool has_birth = false;
  std::int64_t birth_sec = 0;
  std::uint32_t birth_nsec = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileStatus {
  FileIdentity identity;
  bool is_directory = false;
  timespec modified{};
};

// statx of `name` relative to `dir_fd`; `flags` as for statx (AT_SYMLINK_NOFOLLOW to look at a
// link itself, AT_EMPTY_PATH with "" for `dir_fd` itself). Nullopt when that fails (errno set).
inline std::optional<FileStatus> file_status(int dir_fd, const char* name, int flags) {
  struct statx st{};
  if (::statx(dir_fd, name, flags, STATX_TYPE | STATX_INO | STATX_MTIME | STATX_BTIME, &st) != 0)
    return std::nullopt;
  FileStatus status{
      .identity = {.device_major = st.stx_dev_major,
                   .device_minor = st.stx_dev_minor,
                   .inode = st.stx_ino},
      .is_directory = S_ISDIR(st.stx_mode),
      .modified = {.tv_sec = st.stx_mtime.tv_sec, .tv_nsec = st.stx_mtime.tv_nsec},
  };
  if (st.stx_mask & STATX_BTIME) {
    status.identity.has_birth = true;
    status.identity.birth_sec = st.stx_btime.tv_sec;
    status.identity.birth_nsec = st.stx_btime.tv_nsec;
  }
  return status;
}

}  // namespace signin
