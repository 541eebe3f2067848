// The shell's permission data: manifests, grants and the tables the check consults.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/acl/command_grant.h"
#include "platform/acl/permission_manifest.h"

namespace platform::acl {

// Scope values handed to a command: what it may and may not touch.
struct ResolvedScope {
  std::vector<ScopeValue> allowed;
  std::vector<ScopeValue> denied;
};

// Built once before the shell starts and never changed afterwards.
struct PermissionAuthority {
  ManifestMap manifests;
  GrantTable grants;
  GrantTable denied_commands;  // a key found here is refused whatever its grants
  std::map<std::uint64_t, ResolvedScope> command_scopes;            // by scope id
  std::map<std::string, ResolvedScope, std::less<>> global_scopes;  // by module
  // When on, every call is subject to the grant table, not only module commands and
  // remote pages.
  bool check_app_commands = true;

  // The permission lock. Taken (shared) by the check for its lookups only; the table is
  // read-only, so readers never wait for one another.
  mutable std::shared_mutex lock;
};

}  // namespace platform::acl
