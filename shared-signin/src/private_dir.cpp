#include "shared-signin/src/private_dir.h"

#include <string>

#include "platform/common/own_directory.h"
#include "shared-signin/src/os_error.h"

namespace signin {

std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir) {
  if (auto made = platform::common::make_own_directory(dir); !made)
    return std::unexpected(os_error_text(made.error()));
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
