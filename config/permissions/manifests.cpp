#include "config/permissions/manifests.h"

#include <string>

#include "config/permissions/app_commands.h"
#include "config/permissions/builtin_commands.h"
#include "config/permissions/identifier_rule.h"

namespace config::permissions {
namespace {

using platform::acl::PermissionEntry;
using platform::acl::PermissionGroup;
using platform::acl::PermissionManifest;

void add_permission(PermissionManifest& manifest, PermissionEntry entry) {
  std::string identifier = entry.identifier;
  manifest.permissions.insert_or_assign(std::move(identifier), std::move(entry));
}

// One allow and one deny permission, each naming the one command.
void add_command_permissions(PermissionManifest& manifest, std::string_view command) {
  add_permission(manifest, {.identifier = allow_identifier(command),
                            .commands_allowed = {std::string(command)}});
  add_permission(manifest, {.identifier = deny_identifier(command),
                            .commands_denied = {std::string(command)}});
}

PermissionGroup default_group(std::vector<std::string> members) {
  return PermissionGroup{
      .identifier = "default", .description = "", .permissions = std::move(members)};
}

PermissionManifest app_manifest() {
  PermissionManifest manifest;
  for (std::string_view command : app_page_commands()) add_command_permissions(manifest, command);
  return manifest;
}

PermissionManifest builtin_manifest(const BuiltinCommandGroup& group) {
  PermissionManifest manifest;
  std::vector<std::string> members;
  for (std::string_view command : group.default_commands) {
    add_command_permissions(manifest, command);
    members.push_back(allow_identifier(command));
  }
  for (std::string_view command : group.other_commands) add_command_permissions(manifest, command);
  manifest.default_group = default_group(std::move(members));
  return manifest;
}

PermissionManifest core_manifest() {
  PermissionManifest manifest;
  manifest.default_group = default_group(
      std::vector<std::string>(core_default_members().begin(), core_default_members().end()));
  return manifest;
}

}  // namespace

platform::acl::ManifestMap build_manifests() {
  platform::acl::ManifestMap manifests;
  manifests.insert_or_assign(std::string(kAppManifestKey), app_manifest());
  manifests.insert_or_assign(std::string(kCoreManifestKey), core_manifest());
  for (const BuiltinCommandGroup& group : builtin_command_groups()) {
    manifests.insert_or_assign(std::string(group.manifest_key), builtin_manifest(group));
  }
  return manifests;
}

}  // namespace config::permissions
