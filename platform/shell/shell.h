// Building and running the window shell.
#pragma once

#include <functional>

#include "platform/shell/app.h"
#include "platform/shell/context.h"
#include "platform/shell/error.h"
#include "platform/shell/invoke.h"

namespace platform::shell {

// Runs once on the main thread before any window exists; an error stops start-up.
using SetupStep = std::function<Result<void>(AppHandle app)>;

struct ShellOptions {
  ApplicationContext context;
  SetupStep setup;
  InvokeHandler invoke_handler;
};

// Initialises GTK, runs the set-up step and the event loop on the calling (main) thread.
// Returns the exit code when the loop ends (0 after the last window closed, or the code of
// an exit request), or the error that stopped start-up ("Failed to setup app: ...").
Result<int> run_shell(ShellOptions options);

// Releases what the shell holds before the process exits without its event loop: no posted
// task runs any more and every window is destroyed. Main thread only.
void cleanup_before_exit();

}  // namespace platform::shell
