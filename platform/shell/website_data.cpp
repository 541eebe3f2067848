/*
 * Works out the per-program data and cache folders and restricts them, and files created later, to
 * the user.
 */
#include "platform/shell/website_data.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::shell {
namespace {

std::string in_user_dir(const char* base) {
  const char* program = g_get_prgname();
  gchar* path = g_build_filename(base, program ? program : "vemra-shell", nullptr);
  std::string out(path);
  g_free(path);
  return out;
}

}  // namespace

WebsiteDataFolders website_data_folders() {
  return {in_user_dir(g_get_user_data_dir()), in_user_dir(g_get_user_cache_dir())};
}

Result<void> make_private_folder(const std::string& path) {
  // The chmod is needed because creation leaves the mode of an existing folder alone.
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0 || chmod(path.c_str(), 0700) != 0) {
    return shell_error(path + ": " + std::strerror(errno));
  }
  return {};
}

void make_website_data_private() {
  // umask can only be read by setting it, hence the inner call; an old mask of 022 becomes 077.
  umask(umask(0) | 077);
  const WebsiteDataFolders folders = website_data_folders();
  // A failure on one folder does not keep the other from being handled.
  for (const std::string* folder : {&folders.data, &folders.cache}) {
    if (Result<void> made = make_private_folder(*folder); !made) {
      std::fprintf(stderr, "vemra-shell: cannot make the website data folder private: %s\n",
                   made.error().message.c_str());
    }
  }
}

}  // namespace platform::shell
