// Downloads that pages offer. Only pages of an origin that some grant admits may start
// one; it is saved in the user's download folder (made 0700 when missing) under a safe
// name that never replaces a file. Every other download is cancelled with one line on
// standard error.
#pragma once

#include <string>

#include "platform/shell/extension.h"

namespace platform::shell {

// The user's download folder: XDG's, or ~/Downloads when none is configured.
std::string download_folder();

Extension download_extension();

}  // namespace platform::shell
