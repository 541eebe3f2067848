// Identifiers of permissions: "allow-"/"deny-" and the command name with "_" turned to "-".
#pragma once

#include <string>
#include <string_view>

namespace config::permissions {

std::string allow_identifier(std::string_view command);  // vemra_app_ready -> allow-vemra-app-ready
std::string deny_identifier(std::string_view command);   // vemra_app_ready -> deny-vemra-app-ready

}  // namespace config::permissions
