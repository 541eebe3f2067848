// The path module: path texts by Posix rules and the user's base directories.
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/shell/bridge/base_directory.h"
#include "platform/shell/bridge/module.h"
#include "platform/shell/bridge/posix_path.h"
#include "platform/shell/command_args.h"

namespace platform::shell::bridge {
namespace {

constexpr const char* kNoFileName = "the path has no file name";

InvokeAnswer from_optional(std::optional<std::string> text) {
  if (!text) return std::unexpected(std::string(kNoFileName));
  return nlohmann::json(std::move(*text));
}

InvokeAnswer basename(const ModuleCall& call) {
  ArgResult<std::string> path = read_string_arg(call.command, call.payload, "path");
  if (!path) return std::unexpected(path.error());
  ArgResult<std::optional<std::string>> ext =
      read_optional_string_arg(call.command, call.payload, "ext");
  if (!ext) return std::unexpected(ext.error());
  return from_optional(path_basename(*path, ext->value_or("")));
}

InvokeAnswer dirname(const ModuleCall& call) {
  ArgResult<std::string> path = read_string_arg(call.command, call.payload, "path");
  if (!path) return std::unexpected(path.error());
  return path_dirname(*path);
}

InvokeAnswer extname(const ModuleCall& call) {
  ArgResult<std::string> path = read_string_arg(call.command, call.payload, "path");
  if (!path) return std::unexpected(path.error());
  return from_optional(path_extname(*path));
}

InvokeAnswer is_absolute(const ModuleCall& call) {
  ArgResult<std::string> path = read_string_arg(call.command, call.payload, "path");
  if (!path) return std::unexpected(path.error());
  return is_absolute_path(*path);
}

InvokeAnswer join(const ModuleCall& call) {
  ArgResult<std::vector<std::string>> paths =
      read_string_list_arg(call.command, call.payload, "paths");
  if (!paths) return std::unexpected(paths.error());
  return join_paths(*paths);
}

InvokeAnswer normalize(const ModuleCall& call) {
  ArgResult<std::string> path = read_string_arg(call.command, call.payload, "path");
  if (!path) return std::unexpected(path.error());
  return normalize_path(*path);
}

InvokeAnswer resolve(const ModuleCall& call) {
  ArgResult<std::vector<std::string>> paths =
      read_string_list_arg(call.command, call.payload, "paths");
  if (!paths) return std::unexpected(paths.error());
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  if (error) return std::unexpected(error.message());
  return resolve_paths(*paths, cwd.string());
}

InvokeAnswer resolve_directory(const ModuleCall& call) {
  ArgResult<std::int64_t> directory = read_integer_arg(call.command, call.payload, "directory");
  if (!directory) return std::unexpected(directory.error());
  ArgResult<std::optional<std::string>> path =
      read_optional_string_arg(call.command, call.payload, "path");
  if (!path) return std::unexpected(path.error());
  std::expected<std::string, std::string> base = resolve_base_directory(
      *directory, current_directory_environment(), call.app.context().config.identifier);
  if (!base) return std::unexpected(base.error());
  if (!path->has_value() || (*path)->empty()) return *base;
  std::string parts[] = {*base, **path};
  return join_paths(parts);
}

constexpr std::array<ModuleCommand, 8> kCommands{{
    {"basename", &basename},
    {"dirname", &dirname},
    {"extname", &extname},
    {"is_absolute", &is_absolute},
    {"join", &join},
    {"normalize", &normalize},
    {"resolve", &resolve},
    {"resolve_directory", &resolve_directory},
}};

}  // namespace

std::span<const ModuleCommand> path_module_commands() { return kCommands; }

}  // namespace platform::shell::bridge
