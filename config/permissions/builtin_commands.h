// The command groups of the shell's built-in modules, as their manifests list them.
#pragma once

#include <span>
#include <string_view>

namespace config::permissions {

inline constexpr std::string_view kCoreManifestKey = "core";

// The app module's query for the shell's own version (a member of its default group).
inline constexpr std::string_view kShellVersionCommand = "shell_version";

struct BuiltinCommandGroup {
  std::string_view manifest_key;  // "core:<module>"; commands are keyed "plugin:<module>|<name>"
  // Commands whose allow permissions make up the manifest's default group, in that order.
  std::span<const std::string_view> default_commands;
  // The group's other commands: they have permissions but are in no default group.
  std::span<const std::string_view> other_commands;
};

// The nine built-in groups, in byte order of their manifest keys.
std::span<const BuiltinCommandGroup> builtin_command_groups();

// Members of the "core" manifest's default group: the nine groups' default groups.
std::span<const std::string_view> core_default_members();

}  // namespace config::permissions
