#include "src/main/permission_policy.h"

#include "platform/url/url.h"

namespace orvane {
namespace {

std::optional<std::string> host_of(std::string_view address) {
  const auto parsed = platform::url::parse(address);
  if (!parsed) return std::nullopt;
  const auto host = parsed->host();
  if (!host) return std::nullopt;
  return std::string(*host);
}

}  // namespace

std::optional<PermissionPolicy> permission_policy_for(std::string_view start_address) {
  if (!start_address.starts_with("http")) return std::nullopt;
  return PermissionPolicy{host_of(start_address)};
}

bool permission_granted(const platform::shell::ShownPage& page,
                        const std::optional<std::string>& allowed_host, PermissionKind kind) {
  if (page.loading || page.address.empty()) return false;
  const auto page_host = host_of(page.address);
  if (!page_host || !allowed_host || *page_host != *allowed_host) return false;
  return kind == PermissionKind::location || kind == PermissionKind::user_media;
}

}  // namespace orvane
