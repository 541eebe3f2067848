// The shell's private scheme that serves the embedded front-end files.
#pragma once

#include "platform/shell/extension.h"

namespace platform::shell {

// Registers the embedded-file scheme (kEmbeddedScheme) on the web context, as a secure and
// CORS-enabled scheme, answering from the application context's asset store.
Extension embedded_asset_extension();

}  // namespace platform::shell
