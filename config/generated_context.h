// The compiled-in application context of Vemra-orvane.
#pragma once

#include <expected>
#include <string>

#include "config/embedded_asset_store.h"
#include "platform/shell/context.h"

namespace config {

// Builds the context from the compiled-in settings, taking ownership of the store. Reads no
// file. Fails, with the reason, when the configured version is not a semantic version or the
// permission tables do not build. Called once per process, on the context-building thread.
std::expected<platform::shell::ApplicationContext, std::string> generated_context(
    EmbeddedAssetStore store);

}  // namespace config
