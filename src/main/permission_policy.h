// The permission policy of the main window's pages, as plain rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

enum class PermissionKind { location, user_media, other };

struct PermissionPolicy {
  std::optional<std::string> allowed_host;  // none: every request is denied
};

// The policy the main window gets: only when `start_address` begins with the bytes "http",
// with the host of `start_address` as parsed (none when it does not parse or has no host).
// Nothing means no handler at all: the engine's default answers.
std::optional<PermissionPolicy> permission_policy_for(std::string_view start_address);

// Grants location and user media to a page whose address (null when it has none) parses
// with a host equal byte for byte to `allowed_host`; denies every other request.
bool permission_granted(const char* page_uri, const std::optional<std::string>& allowed_host,
                        PermissionKind kind);

}  // namespace orvane
