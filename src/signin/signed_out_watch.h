// Watching for sign-outs made by the platform's other desktop applications.
#pragma once

#include <string>

#include "platform/shell/window.h"

namespace orvane {

// Called by the set-up step when the shared sign-in is on, once the main window exists:
// the focus listener and the watcher thread that send `main` to `wall_address` after a
// sign-out elsewhere start here. Does nothing yet.
void start_signed_out_watch(const platform::shell::WindowHandle& main, std::string wall_address);

}  // namespace orvane
