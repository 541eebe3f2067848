// Resolving permission references to the command keys they allow.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "platform/acl/permission_manifest.h"

namespace config::permissions {

// The command keys allowed by the referenced permissions and groups, each once, in byte order:
// bare names for "__app-acl__", "plugin:<module>|<command>" for the manifest "core:<module>".
// Fails on a reference to a missing manifest, permission or group, on a permission that denies
// a command, and on groups nested too deeply.
std::expected<std::vector<std::string>, std::string> resolve_allowed_keys(
    const platform::acl::ManifestMap& manifests, std::span<const std::string> references);

}  // namespace config::permissions
