// Starting a verified installer.
#pragma once

#include <expected>
#include <string>

#include "src/main/download_dir.h"

namespace orvane {

// Starts the installer held open in `file` (the file at `path`) by its kind (installer_kind
// of the name), with standard input inherited and standard output and error sent to the null
// device, and does not wait for it. The file itself is run from its open descriptor, so it is
// the very file that was checked, whatever happens to the name. A failure answers "Failed to
// start installer: " and the system's error text.
std::expected<void, std::string> start_installer(UniqueFd file, const std::string& path);

}  // namespace orvane
