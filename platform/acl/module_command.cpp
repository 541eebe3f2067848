#include "platform/acl/module_command.h"

namespace platform::acl {

std::optional<ModuleCommand> split_module_command(std::string_view key) {
  if (!key.starts_with(kModuleCommandPrefix)) return std::nullopt;
  std::string_view rest = key.substr(kModuleCommandPrefix.size());
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return ModuleCommand{rest, {}};
  std::string_view command = rest.substr(bar + 1);
  return ModuleCommand{rest.substr(0, bar), command.substr(0, command.find('|'))};
}

}  // namespace platform::acl
