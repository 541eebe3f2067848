// Opening a directory that may lie on shared ground (the temporary directory) only when it is
// really this user's own.
#pragma once

#include <expected>
#include <filesystem>

#include "platform/common/unique_fd.h"

namespace platform::common {

struct DirRefusal {
  enum class Kind {
    system_error,       // `error` holds the errno
    symbolic_link,      // the path itself is a symbolic link
    foreign_owner,      // owned by another user
    writable_by_others  // group or others may write to it
  };
  Kind kind;
  int error = 0;
};

// Creates the directory with mode 0700 whatever the umask, and any missing parents with 0777
// less the umask; an existing directory is left as it is, for open_own_directory to judge.
// The error number when that fails.
std::expected<void, int> make_own_directory(const std::filesystem::path& dir);

// Opens the directory itself without following a symbolic link and accepts it only when this
// user owns it and neither group nor others may write to it. With `make_private`, its mode is
// first set to 0700 (a failure of that is judged by the check that follows).
std::expected<UniqueFd, DirRefusal> open_own_directory(const std::filesystem::path& dir,
                                                       bool make_private);

}  // namespace platform::common
