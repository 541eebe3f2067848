// Permission manifests: which permissions exist for one group of page commands. A permission
// only says which commands it allows or denies; access is decided by the grant table.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::acl {

// A value of a command scope; the shape is up to the command that reads it.
using ScopeValue = nlohmann::json;

struct PermissionEntry {
  std::string identifier;  // equal to the entry's key in its manifest
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
  std::optional<std::string> description;
  std::optional<std::vector<ScopeValue>> scope_allowed;
  std::optional<std::vector<ScopeValue>> scope_denied;
  std::optional<std::vector<std::string>> platforms;  // absent: every platform
  std::optional<std::uint64_t> version;               // positive when present
};

// A named set of permissions. Members are identifiers of the same manifest, or
// "<manifest>:<identifier>" references to another one.
struct PermissionGroup {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;  // in the order given
};

struct PermissionManifest {
  std::optional<PermissionGroup> default_group;
  std::map<std::string, PermissionEntry, std::less<>> permissions;  // by identifier, byte order
  std::map<std::string, PermissionGroup, std::less<>> groups;       // further groups
};

// Manifests by key ("core:window"), ordered by the bytes of the key.
using ManifestMap = std::map<std::string, PermissionManifest, std::less<>>;

}  // namespace platform::acl
