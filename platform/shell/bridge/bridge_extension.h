// The command bridge as a built-in extension of the shell.
#pragma once

#include "platform/shell/extension.h"

namespace platform::shell {

// Registers the vemra-ipc scheme on the web context (calls go to the options' invoke
// handler after the permission check) and, when the application's global page API is on,
// adds the context's page API scripts (page_api_script()) to the top frame of every web
// view at document start.
Extension bridge_extension(const ShellOptions& options);

}  // namespace platform::shell
