#include "shared-signin/src/private_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/common/own_directory.h"
#include "shared-signin/src/os_error.h"

namespace signin {

std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir) {
  const std::filesystem::path target = dir.has_filename() ? dir : dir.parent_path();
  if (const auto parent = target.parent_path(); !parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) return std::unexpected(ec.message() + " (" + std::to_string(ec.value()) + ")");
  }
  if (::mkdir(target.c_str(), 0700) != 0) {
    if (errno == EEXIST) return {};  // whatever it is, open_private_dir judges it
    return std::unexpected(os_error_text(errno));
  }
  // The umask may have taken bits from the new directory.
  const UniqueFd fd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() >= 0) ::fchmod(fd.get(), 0700);
  return {};
}

std::expected<UniqueFd, std::string> open_private_dir(const std::filesystem::path& dir,
                                                      DirMode mode) {
  using Kind = platform::common::DirRefusal::Kind;
  auto fd = platform::common::open_own_directory(dir, mode == DirMode::make_private);
  if (fd) return std::move(*fd);
  switch (fd.error().kind) {
    case Kind::symbolic_link:
      return std::unexpected("the sign-in directory is a symbolic link");
    case Kind::foreign_owner:
      return std::unexpected("the sign-in directory belongs to another user");
    case Kind::writable_by_others:
      return std::unexpected("the sign-in directory is writable by other users");
    case Kind::system_error:
      break;
  }
  return std::unexpected(os_error_text(fd.error().error));
}

}  // namespace signin
