#include "config/permissions/granted_capability.h"

#include <string_view>

#include "config/build_settings.h"
#include "config/permissions/app_commands.h"
#include "config/permissions/builtin_commands.h"
#include "config/permissions/identifier_rule.h"

namespace config::permissions {

GrantedCapability granted_capability() {
  GrantedCapability capability{
      .window_globs = {"main", "vemra-battle-*", "private-*"},
      .local = true,
      .remote_patterns =
          {
              "https://" + std::string(build_settings::app_host),
              "https://" + std::string(build_settings::other_host),
              "https://*." + std::string(build_settings::platform_domain),
          },
      .permissions = {},
  };
  for (std::string_view command : app_page_commands()) {
    capability.permissions.push_back(std::string(kAppManifestKey) + ":" +
                                     allow_identifier(command));
  }
  capability.permissions.push_back(std::string(kCoreManifestKey) + ":default");
  return capability;
}

}  // namespace config::permissions
