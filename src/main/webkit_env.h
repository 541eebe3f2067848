// Environment defaults that WebKit reads when its first web view starts.
#pragma once

#include <expected>
#include <string>

namespace orvane {

// Sets the variable `name` to "1", replacing any value. Fails with the system's reason.
std::expected<void, std::string> set_env_one(const char* name);

// WEBKIT_DISABLE_DMABUF_RENDERER, then WEBKIT_DISABLE_COMPOSITING_MODE: set to "1" when
// absent. A variable that is present keeps its value, whatever its bytes (empty and "0"
// included). Must run before any other thread exists.
std::expected<void, std::string> apply_webkit_env_defaults();

}  // namespace orvane
