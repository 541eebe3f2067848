#include "shared-signin/src/private_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shared-signin/src/os_error.h"

namespace signin {

std::expected<UniqueFd, std::string> open_private_dir(const std::filesystem::path& dir,
                                                      DirMode mode) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ELOOP) return std::unexpected("the sign-in directory is a symbolic link");
    return std::unexpected(os_error_text(error));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(os_error_text(errno));
  if (st.st_uid != ::geteuid())
    return std::unexpected("the sign-in directory belongs to another user");
  if (mode == DirMode::make_private && (st.st_mode & 07777) != 0700) {
    ::fchmod(fd.get(), 0700);
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(os_error_text(errno));
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return std::unexpected("the sign-in directory is writable by other users");
  return fd;
}

}  // namespace signin
