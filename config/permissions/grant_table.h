// Building the grant table from the granted capability.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "config/permissions/granted_capability.h"
#include "platform/acl/command_grant.h"

namespace config::permissions {

// One entry per key, in byte order, each with its own list of grants: the local grant first
// (when the capability has it), then one per remote pattern. Every grant compiles its own
// window globs and pattern. Fails with the text of the first glob or pattern that does not
// compile.
std::expected<platform::acl::GrantTable, std::string> build_grant_table(
    const GrantedCapability& capability, std::span<const std::string> keys);

}  // namespace config::permissions
