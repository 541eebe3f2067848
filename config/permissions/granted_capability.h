// The one capability the program grants: who may call, and which permissions it applies.
#pragma once

#include <string>
#include <vector>

namespace config::permissions {

struct GrantedCapability {
  std::vector<std::string> window_globs;     // labels of the windows whose pages may call
  bool local = false;                        // pages the shell serves itself
  std::vector<std::string> remote_patterns;  // URL pattern constructor strings, in order
  // "<manifest>:<identifier>" references; "<manifest>:default" is the manifest's default group.
  std::vector<std::string> permissions;
};

// Windows `main`, "vemra-battle-*", "private-*"; local pages and https pages on the application
// host, the maker's other host and any subdomain of the platform domain; the twenty allow
// permissions of "__app-acl__" and "core:default".
GrantedCapability granted_capability();

}  // namespace config::permissions
