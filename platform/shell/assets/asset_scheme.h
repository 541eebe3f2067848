// The shell's private scheme that serves the embedded front-end files.
#pragma once

#include "platform/shell/extension.h"

namespace platform::shell {

// Registers the embedded-file scheme ("vemra-app", the scheme of kEmbeddedPageBase) on the web
// context as a secure, CORS-enabled scheme that answers from the context's asset store.
Extension embedded_asset_extension();

}  // namespace platform::shell
