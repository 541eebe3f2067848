// The program's permission authority: its manifests and the grants resolved from them.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/acl/permission_authority.h"

namespace config {

// Builds the manifests, resolves the granted capability against them and compiles the grant
// table; the denied-command and scope tables stay empty and check_app_commands is on. Called
// once, on the context thread. An error (a glob or pattern that does not compile, a reference
// that does not resolve) is fatal to start-up; the caller reports it.
std::expected<std::shared_ptr<const platform::acl::PermissionAuthority>, std::string>
build_permission_authority();

}  // namespace config
