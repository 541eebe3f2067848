// The permission check every page call passes before it is dispatched.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/acl/command_call.h"
#include "platform/acl/command_grant.h"
#include "platform/acl/permission_authority.h"

namespace platform::acl {

// The shell's channel-data fetch command: always let through, though no grant names it.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__channel__|fetch";

// The grants that admitted a call, in table order. They point into the authority, which
// outlives every call.
using MatchedGrants = std::vector<const CommandGrant*>;

// "Command <key> not allowed by ACL".
std::string refusal_text(std::string_view key);

// The grants of the call's key whose origin matches the call's and whose webview or window
// globs match its labels; nothing when none does or the key has no entry. Takes the
// authority's lock; compiles nothing.
std::optional<MatchedGrants> resolve_access(const PermissionAuthority& authority,
                                            const CommandCall& call);

// True when a grant of any command admits pages of this origin, whatever their labels. Takes
// the authority's lock.
bool some_grant_admits_origin(const PermissionAuthority& authority, OriginClass origin_class,
                              const url::Url* page_address);

// Admits the call with its matched grants, or refuses it with refusal_text(key). Takes the
// authority's lock for the lookups and releases it before returning, so the caller
// dispatches without it.
std::expected<MatchedGrants, std::string> check_command(const PermissionAuthority& authority,
                                                        const CommandCall& call);

}  // namespace platform::acl
