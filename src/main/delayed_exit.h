// Ending the shell shortly after an installer has started.
#pragma once

#include <chrono>

#include "platform/shell/app.h"

namespace orvane {

inline constexpr std::chrono::milliseconds kExitDelay{900};

// Sleeps kExitDelay, then asks the event loop to end with exit code 0. When the loop has
// already ended (and with it the shell's clean-up on the main thread), ends the process with
// exit code 0 itself.
void delayed_exit_thread(platform::shell::AppHandle app);

// Runs delayed_exit_thread on a detached thread of its own; stops the process with a fatal
// error when the thread cannot be made.
void start_delayed_exit(platform::shell::AppHandle app);

}  // namespace orvane
