// The user's base directories by the XDG rules, for the path module's resolve_directory.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace platform::shell::bridge {

// Numbers as page libraries send them.
enum class BaseDirectory : std::int64_t {
  Audio = 1,
  Cache,
  Config,
  Data,
  LocalData,
  Document,
  Download,
  Picture,
  Public,
  Video,
  Resource,
  Temp,
  AppConfig,
  AppData,
  AppLocalData,
  AppCache,
  AppLog,
  Desktop,
  Executable,
  Font,
  Home,
  Runtime,
  Template,
};

// Where the directories come from; tests give their own.
struct DirectoryEnvironment {
  std::string home;
  std::string config_home;  // $XDG_CONFIG_HOME or ~/.config
  std::string data_home;    // $XDG_DATA_HOME or ~/.local/share
  std::string cache_home;   // $XDG_CACHE_HOME or ~/.cache
  std::string runtime_dir;  // $XDG_RUNTIME_DIR; may be empty
  std::string temp_dir;
  std::string executable_home;  // $XDG_BIN_HOME or ~/.local/bin
  // User directories of user-dirs.dirs ("" when not set), by GUserDirectory.
  std::string desktop, documents, download, music, pictures, public_share, templates, videos;
};

// The process's environment, read now.
DirectoryEnvironment current_directory_environment();

// The directory's path; per-application directories end in `identifier`. Fails with
// "unknown path" for a directory the system does not define and for an unknown number.
std::expected<std::string, std::string> resolve_base_directory(std::int64_t directory,
                                                               const DirectoryEnvironment& env,
                                                               std::string_view identifier);

}  // namespace platform::shell::bridge
