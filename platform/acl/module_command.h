// Keys of the built-in modules' commands: "plugin:<module>|<command>".
#pragma once

#include <optional>
#include <string_view>

namespace platform::acl {

inline constexpr std::string_view kModuleCommandPrefix = "plugin:";

struct ModuleCommand {
  std::string_view module;   // text after "plugin:" up to the first "|"
  std::string_view command;  // text after that "|" up to the next "|" or the end; may be empty
};

// The module and command named by a key that begins with "plugin:"; nothing for any other
// key. The views point into `key`.
std::optional<ModuleCommand> split_module_command(std::string_view key);

}  // namespace platform::acl
