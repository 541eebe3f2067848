// The shell's private scheme that serves the embedded front-end files.
#pragma once

#include "platform/shell/extension.h"

namespace platform::shell {

// Registers the embedded-file scheme ("vemra-app", the scheme of kEmbeddedPageBase) on the web
// context as a local, secure, CORS-enabled scheme that answers requests for host "localhost"
// from the context's asset store, readable by its own origin only.
Extension embedded_asset_extension();

}  // namespace platform::shell
