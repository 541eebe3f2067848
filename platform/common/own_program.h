// The file of the running program, to start it again or to load its parts from beside it.
#pragma once

#include <expected>
#include <filesystem>
#include <system_error>

namespace platform::common {

// The file /proc/self/exe links to.
std::expected<std::filesystem::path, std::error_code> own_program_file();

// The program file for a target of /proc/self/exe: once an update has replaced the running
// file, the link names the gone file with " (deleted)" appended, and the program now at that
// path is the one meant.
std::filesystem::path program_file_of_link(const std::filesystem::path& link_target);

}  // namespace platform::common
