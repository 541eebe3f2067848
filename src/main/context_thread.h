// Building the application context on a thread of its own.
#pragma once

#include "config/embedded_asset_store.h"
#include "platform/shell/context.h"

namespace orvane {

inline constexpr std::size_t kContextThreadStackSize = 8 * 1024 * 1024;

// Runs config::generated_context with `store` on a new thread with an 8 MiB stack and waits
// for it. Exits the process with status 101 when the thread cannot be made ("unable to
// create thread with 8MiB stack: " and the system's reason) or the builder fails.
platform::shell::ApplicationContext build_context_on_own_thread(config::EmbeddedAssetStore store);

}  // namespace orvane
