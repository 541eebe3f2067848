#include "platform/common/own_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::common {

std::expected<void, int> make_own_directory(const std::filesystem::path& dir) {
  const std::filesystem::path target = dir.has_filename() ? dir : dir.parent_path();
  if (const auto parent = target.parent_path(); !parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return std::unexpected(error.value());
  }
  if (::mkdir(target.c_str(), 0700) != 0) {
    if (errno == EEXIST) return {};
    return std::unexpected(errno);
  }
  // The umask may have taken bits from the new directory.
  const UniqueFd fd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() >= 0) ::fchmod(fd.get(), 0700);
  return {};
}

std::expected<UniqueFd, DirRefusal> open_own_directory(const std::filesystem::path& dir,
                                                       bool make_private) {
  using Kind = DirRefusal::Kind;
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ELOOP) return std::unexpected(DirRefusal{Kind::symbolic_link});
    return std::unexpected(DirRefusal{Kind::system_error, error});
  }
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(DirRefusal{Kind::system_error, errno});
  if (st.st_uid != ::geteuid()) return std::unexpected(DirRefusal{Kind::foreign_owner});
  if (make_private && (st.st_mode & 07777) != 0700) {
    ::fchmod(fd.get(), 0700);
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(DirRefusal{Kind::system_error, errno});
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return std::unexpected(DirRefusal{Kind::writable_by_others});
  return fd;
}

}  // namespace platform::common
