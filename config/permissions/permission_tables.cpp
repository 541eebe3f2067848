#include "config/permissions/permission_tables.h"

#include "config/permissions/grant_resolution.h"
#include "config/permissions/grant_table.h"
#include "config/permissions/granted_capability.h"
#include "config/permissions/manifests.h"

namespace config {

std::expected<std::shared_ptr<const platform::acl::PermissionAuthority>, std::string>
build_permission_authority() {
  auto authority = std::make_shared<platform::acl::PermissionAuthority>();
  authority->manifests = permissions::build_manifests();
  const permissions::GrantedCapability capability = permissions::granted_capability();
  auto keys = permissions::resolve_allowed_keys(authority->manifests, capability.permissions);
  if (!keys) return std::unexpected("permission tables: " + keys.error());
  auto grants = permissions::build_grant_table(capability, *keys);
  if (!grants) return std::unexpected("permission tables: " + grants.error());
  authority->grants = std::move(*grants);
  authority->check_app_commands = true;
  return authority;
}

}  // namespace config
