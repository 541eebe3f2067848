#include "config/permissions/grant_resolution.h"

#include <set>
#include <string_view>

#include "config/permissions/app_commands.h"

namespace config::permissions {
namespace {

using platform::acl::ManifestMap;
using platform::acl::PermissionGroup;
using platform::acl::PermissionManifest;

constexpr int kMaxGroupDepth = 8;
constexpr std::string_view kModuleManifestPrefix = "core:";

using Result = std::expected<void, std::string>;

std::expected<std::string, std::string> command_key(std::string_view manifest_key,
                                                    std::string_view command) {
  if (manifest_key == kAppManifestKey) return std::string(command);
  if (manifest_key.starts_with(kModuleManifestPrefix)) {
    std::string key = "plugin:";
    key += manifest_key.substr(kModuleManifestPrefix.size());
    key += '|';
    key += command;
    return key;
  }
  return std::unexpected("manifest " + std::string(manifest_key) + " names no module");
}

struct Resolver {
  const ManifestMap& manifests;
  std::set<std::string> keys;

  Result add_group(std::string_view manifest_key, const PermissionGroup& group, int depth) {
    if (depth > kMaxGroupDepth) {
      return std::unexpected("permission groups nested too deeply at " + std::string(manifest_key));
    }
    for (const std::string& member : group.permissions) {
      Result added = member.find(':') == std::string::npos
                         ? add_identifier(manifest_key, member, depth + 1)
                         : add_reference(member, depth + 1);
      if (!added) return added;
    }
    return {};
  }

  Result add_identifier(std::string_view manifest_key, std::string_view identifier, int depth) {
    const auto manifest = manifests.find(manifest_key);
    if (manifest == manifests.end()) {
      return std::unexpected("unknown permission manifest " + std::string(manifest_key));
    }
    const PermissionManifest& m = manifest->second;
    const std::string where = std::string(manifest_key) + ":" + std::string(identifier);
    if (identifier == "default") {
      if (!m.default_group) return std::unexpected("no default permission group " + where);
      return add_group(manifest_key, *m.default_group, depth);
    }
    if (const auto entry = m.permissions.find(identifier); entry != m.permissions.end()) {
      if (!entry->second.commands_denied.empty()) {
        return std::unexpected("deny permission " + where + " cannot be granted");
      }
      for (const std::string& command : entry->second.commands_allowed) {
        auto key = command_key(manifest_key, command);
        if (!key) return std::unexpected(key.error());
        keys.insert(std::move(*key));
      }
      return {};
    }
    if (const auto group = m.groups.find(identifier); group != m.groups.end()) {
      return add_group(manifest_key, group->second, depth);
    }
    return std::unexpected("unknown permission " + where);
  }

  // "<manifest>:<identifier>"; the manifest key may itself hold a colon ("core:app:default").
  Result add_reference(std::string_view reference, int depth) {
    const std::size_t colon = reference.rfind(':');
    if (colon == std::string_view::npos) {
      return std::unexpected("permission reference without manifest: " + std::string(reference));
    }
    return add_identifier(reference.substr(0, colon), reference.substr(colon + 1), depth);
  }
};

}  // namespace

std::expected<std::vector<std::string>, std::string> resolve_allowed_keys(
    const ManifestMap& manifests, std::span<const std::string> references) {
  Resolver resolver{manifests, {}};
  for (const std::string& reference : references) {
    if (Result added = resolver.add_reference(reference, 0); !added) {
      return std::unexpected(added.error());
    }
  }
  return std::vector<std::string>(resolver.keys.begin(), resolver.keys.end());
}

}  // namespace config::permissions
