/*
 * Turns a page's directory number into an absolute path in two steps. A snapshot of the
 * directories is first taken from the process environment and GLib, with XDG variables going
 * before paths under the home directory. The number then selects one field, to which some cases
 * append the identifier or a fixed folder. Missing values travel as empty strings until the final
 * check turns them into an error.
 */
#include "platform/shell/bridge/base_directory.h"

#include <glib.h>

#include <cstdlib>

#include "platform/shell/bridge/posix_path.h"

namespace platform::shell::bridge {
namespace {

// GLib returns null for a user directory that is not configured, and building a std::string from
// null is undefined behaviour.
std::string text_or_empty(const char* text) { return text ? std::string(text) : std::string(); }

// An absolute path from the environment variable, else `fallback`.
std::string xdg_dir(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  // A relative value counts as unset: XDG_CACHE_HOME="cache" yields the fallback, not a path that
  // depends on the working directory.
  if (value && is_absolute_path(value)) return value;
  return fallback;
}

std::string user_dir(GUserDirectory directory) {
  return text_or_empty(g_get_user_special_dir(directory));
}

std::string joined(std::string_view base, std::string_view child) {
  std::string parts[] = {std::string(base), std::string(child)};
  return join_paths(parts);
}

}  // namespace

DirectoryEnvironment current_directory_environment() {
  DirectoryEnvironment env;
  // Read first, because the fallbacks below are built from it.
  env.home = text_or_empty(g_get_home_dir());
  env.config_home = xdg_dir("XDG_CONFIG_HOME", joined(env.home, ".config"));
  env.data_home = xdg_dir("XDG_DATA_HOME", joined(env.home, ".local/share"));
  env.cache_home = xdg_dir("XDG_CACHE_HOME", joined(env.home, ".cache"));
  // There is no fallback under home, so an unset variable leaves this empty and a later request
  // for Runtime fails.
  env.runtime_dir = xdg_dir("XDG_RUNTIME_DIR", "");
  env.temp_dir = text_or_empty(g_get_tmp_dir());
  env.executable_home = xdg_dir("XDG_BIN_HOME", joined(env.home, ".local/bin"));
  env.desktop = user_dir(G_USER_DIRECTORY_DESKTOP);
  env.documents = user_dir(G_USER_DIRECTORY_DOCUMENTS);
  env.download = user_dir(G_USER_DIRECTORY_DOWNLOAD);
  env.music = user_dir(G_USER_DIRECTORY_MUSIC);
  env.pictures = user_dir(G_USER_DIRECTORY_PICTURES);
  env.public_share = user_dir(G_USER_DIRECTORY_PUBLIC_SHARE);
  env.templates = user_dir(G_USER_DIRECTORY_TEMPLATES);
  env.videos = user_dir(G_USER_DIRECTORY_VIDEOS);
  return env;
}

std::expected<std::string, std::string> resolve_base_directory(std::int64_t directory,
                                                               const DirectoryEnvironment& env,
                                                               std::string_view identifier) {
  std::string path;
  // The enum's underlying type is std::int64_t, so casting any number is defined. One without a
  // case, such as 0 or 24, matches nothing and leaves the path empty.
  switch (static_cast<BaseDirectory>(directory)) {
    case BaseDirectory::Audio:
      path = env.music;
      break;
    case BaseDirectory::Cache:
      path = env.cache_home;
      break;
    case BaseDirectory::Config:
      path = env.config_home;
      break;
    case BaseDirectory::Data:
    case BaseDirectory::LocalData:
      path = env.data_home;
      break;
    case BaseDirectory::Document:
      path = env.documents;
      break;
    case BaseDirectory::Download:
      path = env.download;
      break;
    case BaseDirectory::Picture:
      path = env.pictures;
      break;
    case BaseDirectory::Public:
      path = env.public_share;
      break;
    case BaseDirectory::Video:
      path = env.videos;
      break;
    case BaseDirectory::Resource:
      break;  // the shell has no resource directory
    case BaseDirectory::Temp:
      path = env.temp_dir;
      break;
    case BaseDirectory::AppConfig:
      path = joined(env.config_home, identifier);
      break;
    case BaseDirectory::AppData:
    case BaseDirectory::AppLocalData:
      path = joined(env.data_home, identifier);
      break;
    case BaseDirectory::AppCache:
      path = joined(env.cache_home, identifier);
      break;
    case BaseDirectory::AppLog:
      // With data_home "/home/u/.local/share" and identifier "org.example.app" this gives
      // "/home/u/.local/share/org.example.app/logs".
      path = joined(joined(env.data_home, identifier), "logs");
      break;
    case BaseDirectory::Desktop:
      path = env.desktop;
      break;
    case BaseDirectory::Executable:
      path = env.executable_home;
      break;
    case BaseDirectory::Font:
      path = joined(env.data_home, "fonts");
      break;
    case BaseDirectory::Home:
      path = env.home;
      break;
    case BaseDirectory::Runtime:
      path = env.runtime_dir;
      break;
    case BaseDirectory::Template:
      path = env.templates;
      break;
  }
  // Unset directories, unknown numbers and relative paths all end here with the same error.
  if (path.empty() || !is_absolute_path(path)) return std::unexpected(std::string("unknown path"));
  return path;
}

}  // namespace platform::shell::bridge
