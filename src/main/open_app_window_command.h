// vemra_open_app_window: a further instance of the shell for another panel address.
#pragma once

#include "platform/shell/invoke.h"

namespace orvane {

// Inline. Argument: `url` (text), which must be https on the built-in start address's host.
// Starts this program's own executable with the normalised address as its only argument
// (environment, working directory and standard streams inherited; not waited for, reaped);
// answers null or an error text.
void vemra_open_app_window(platform::shell::InvokeRequest& request);

}  // namespace orvane
