#include "config/permissions/grant_table.h"

#include <vector>

#include "platform/glob/glob.h"
#include "platform/url/url_pattern.h"

namespace config::permissions {
namespace {

using platform::acl::CommandGrant;
using platform::acl::ExecutionOrigin;

std::expected<std::vector<platform::glob::Glob>, std::string> compile_globs(
    const std::vector<std::string>& sources) {
  std::vector<platform::glob::Glob> globs;
  for (const std::string& source : sources) {
    auto glob = platform::glob::compile_glob(source);
    if (!glob) return std::unexpected("window glob \"" + source + "\": " + glob.error());
    globs.push_back(std::move(*glob));
  }
  return globs;
}

std::expected<CommandGrant, std::string> make_grant(const GrantedCapability& capability,
                                                    ExecutionOrigin origin) {
  auto window_globs = compile_globs(capability.window_globs);
  if (!window_globs) return std::unexpected(window_globs.error());
  return CommandGrant{.origin = std::move(origin),
                      .window_globs = std::move(*window_globs),
                      .webview_globs = {},
                      .scope_id = std::nullopt};
}

std::expected<std::vector<CommandGrant>, std::string> make_grants(
    const GrantedCapability& capability) {
  std::vector<CommandGrant> grants;
  if (capability.local) {
    auto grant = make_grant(capability, platform::acl::LocalOrigin{});
    if (!grant) return std::unexpected(grant.error());
    grants.push_back(std::move(*grant));
  }
  for (const std::string& source : capability.remote_patterns) {
    auto pattern = platform::url::compile_url_pattern(source);
    if (!pattern) return std::unexpected("URL pattern \"" + source + "\": " + pattern.error());
    auto grant = make_grant(capability, platform::acl::RemoteOrigin{std::move(*pattern)});
    if (!grant) return std::unexpected(grant.error());
    grants.push_back(std::move(*grant));
  }
  return grants;
}

}  // namespace

std::expected<platform::acl::GrantTable, std::string> build_grant_table(
    const GrantedCapability& capability, std::span<const std::string> keys) {
  platform::acl::GrantTable table;
  for (const std::string& key : keys) {
    auto grants = make_grants(capability);
    if (!grants) return std::unexpected(grants.error());
    table.insert_or_assign(key, std::move(*grants));
  }
  return table;
}

}  // namespace config::permissions
