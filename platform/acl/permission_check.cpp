#include "platform/acl/permission_check.h"

#include <algorithm>
#include <mutex>

#include "platform/acl/module_command.h"

namespace platform::acl {
namespace {

bool origin_matches(const ExecutionOrigin& origin, OriginClass origin_class,
                    const url::Url* page_address) {
  if (std::holds_alternative<LocalOrigin>(origin)) return origin_class == OriginClass::local;
  return origin_class == OriginClass::remote && page_address != nullptr &&
         url::url_pattern_matches(std::get<RemoteOrigin>(origin).pattern, *page_address);
}

bool any_glob_matches(const std::vector<glob::Glob>& globs, std::string_view label) {
  return std::ranges::any_of(globs,
                             [&](const glob::Glob& g) { return glob::glob_matches(g, label); });
}

// Labels first: they are cheaper to test than the origin's pattern.
bool grant_matches(const CommandGrant& grant, const CommandCall& call) {
  return (any_glob_matches(grant.webview_globs, call.webview_label) ||
          any_glob_matches(grant.window_globs, call.window_label)) &&
         origin_matches(grant.origin, call.origin, call.page_address);
}

// Caller holds the authority's lock.
std::optional<MatchedGrants> matching_grants(const PermissionAuthority& authority,
                                             const CommandCall& call) {
  const auto entry = authority.grants.find(call.key);
  if (entry == authority.grants.end()) return std::nullopt;
  MatchedGrants matched;
  for (const CommandGrant& grant : entry->second) {
    if (grant_matches(grant, call)) {
      if (matched.empty()) matched.reserve(entry->second.size());
      matched.push_back(&grant);
    }
  }
  if (matched.empty()) return std::nullopt;
  return matched;
}

}  // namespace

std::string refusal_text(std::string_view key) {
  std::string text = "Command ";
  text += key;
  text += " not allowed by ACL";
  return text;
}

bool some_grant_admits_origin(const PermissionAuthority& authority, OriginClass origin_class,
                              const url::Url* page_address) {
  std::shared_lock guard(authority.lock);
  for (const auto& [key, grants] : authority.grants) {
    for (const CommandGrant& grant : grants) {
      if (origin_matches(grant.origin, origin_class, page_address)) return true;
    }
  }
  return false;
}

std::optional<MatchedGrants> resolve_access(const PermissionAuthority& authority,
                                            const CommandCall& call) {
  std::shared_lock guard(authority.lock);
  return matching_grants(authority, call);
}

std::expected<MatchedGrants, std::string> check_command(const PermissionAuthority& authority,
                                                        const CommandCall& call) {
  std::optional<MatchedGrants> matched;
  {
    std::shared_lock guard(authority.lock);
    if (authority.denied_commands.contains(call.key)) {
      return std::unexpected(refusal_text(call.key));
    }
    matched = matching_grants(authority, call);
  }
  const bool subject_to_table = split_module_command(call.key).has_value() ||
                                call.origin == OriginClass::remote || authority.check_app_commands;
  if (matched) return std::move(*matched);
  if (subject_to_table && call.key != kChannelFetchCommand) {
    return std::unexpected(refusal_text(call.key));
  }
  return MatchedGrants{};
}

}  // namespace platform::acl
