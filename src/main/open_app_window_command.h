// vemra_open_app_window: a further instance of the shell for another panel address.
#pragma once

#include <filesystem>

#include "platform/shell/invoke.h"

namespace orvane {

// Inline. Argument: `url` (text), which must be https on the built-in start address's host.
// Starts this program's own executable with the normalised address as its only argument
// (environment, working directory and standard streams inherited; not waited for, reaped);
// answers null or an error text.
void vemra_open_app_window(platform::shell::InvokeRequest& request);

// The program file for the target of /proc/self/exe: once an update has replaced the running
// file, the link names the gone file with " (deleted)" appended, and the program now at that
// path is the one to start.
std::filesystem::path program_file_of_link(const std::filesystem::path& link_target);

}  // namespace orvane
