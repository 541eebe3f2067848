// The permission policy of the main window's pages, as plain rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/shell/shown_page.h"

namespace orvane {

enum class PermissionKind { location, user_media, other };

struct PermissionPolicy {
  std::optional<std::string> allowed_host;  // none: every request is denied
};

// The policy the main window gets: only when `start_address` begins with the bytes "http",
// with the host of `start_address` as parsed (none when it does not parse or has no host).
// Nothing means no handler at all: the engine's default answers.
std::optional<PermissionPolicy> permission_policy_for(std::string_view start_address);

// Grants location and user media to the page a web view shows when its committed address
// parses with a host equal byte for byte to `allowed_host`; denies every other request, and
// every request while a main-frame load is in flight (the caller may be the old page or
// whatever the load brings).
bool permission_granted(const platform::shell::ShownPage& page,
                        const std::optional<std::string>& allowed_host, PermissionKind kind);

}  // namespace orvane
