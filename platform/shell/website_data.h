// The folders in which the web engine keeps the shell's website data (local storage,
// IndexedDB, cookies) and caches, kept private to the user.
#pragma once

#include <string>

#include "platform/shell/error.h"

namespace platform::shell {

struct WebsiteDataFolders {
  std::string data;   // <XDG data home>/<program name>
  std::string cache;  // <XDG cache home>/<program name>
};

// Where the default web context keeps its data, as the engine places it.
WebsiteDataFolders website_data_folders();

// Makes `path` a folder of mode 0700 whatever the umask: creates it (missing parents 0700
// too) or narrows the mode of the existing folder.
Result<void> make_private_folder(const std::string& path);

// Main thread, before the first web view: makes both folders private, and clears the group
// and other bits of the process's umask, so that the files the engine's processes create
// in them are 0600 and its sub-folders 0700. Failures are reported on standard error.
void make_website_data_private();

}  // namespace platform::shell
