// The eleven permission manifests: the program's own and the built-in modules'.
#pragma once

#include "platform/acl/permission_manifest.h"

namespace config::permissions {

// Generated from the command lists: for every command an allow and a deny permission; the
// built-in manifests get their default groups, "__app-acl__" none.
platform::acl::ManifestMap build_manifests();

}  // namespace config::permissions
