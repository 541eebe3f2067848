// Opening the sign-in directory safely: it may lie in the shared temporary directory, where
// another local user could have made it first.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "platform/common/unique_fd.h"

namespace signin {

using platform::common::UniqueFd;

enum class DirMode {
  keep,          // leave the mode as it is
  make_private,  // set the mode to 0700 first (a failure is ignored)
};

// Creates the directory with mode 0700 whatever the umask, and any missing parents with 0777
// less the umask; an existing directory is left as it is. The text says what failed.
std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir);

// Opens the directory itself without following a symbolic link, and accepts it only when it
// is a directory owned by this user and not writable by group or others. The text says why not.
std::expected<UniqueFd, std::string> open_private_dir(const std::filesystem::path& dir,
                                                      DirMode mode);

}  // namespace signin
