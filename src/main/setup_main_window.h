// The set-up step: the update slot, the first address, and the main window with its media
// settings, permission policy and sign-in watch.
#pragma once

#include <string>

#include "platform/shell/app.h"
#include "platform/shell/error.h"

namespace orvane {

// What main hands the set-up step.
struct SetupCapture {
  std::string title;
  std::string start_address;  // exactly as main chose it
};

// Runs once on the main thread before any window exists. Fails with the shell's error when
// the main window cannot be made; an address that begins with "http" but does not parse
// stops the process ("invalid start address: ...").
platform::shell::Result<void> setup_main_window(platform::shell::AppHandle app,
                                                SetupCapture capture);

}  // namespace orvane
