// The program's own page commands and the key of their manifest.
#pragma once

#include <span>
#include <string_view>

namespace config::permissions {

inline constexpr std::string_view kAppManifestKey = "__app-acl__";

// The twenty page commands of the shell, each with an allow and a deny permission.
std::span<const std::string_view> app_page_commands();

}  // namespace config::permissions
