#include "src/main/webkit_env.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orvane {

std::expected<void, std::string> set_env_one(const char* name) {
  if (setenv(name, "1", 1) != 0) {
    return std::unexpected("unable to set " + std::string(name) + ": " + std::strerror(errno));
  }
  return {};
}

std::expected<void, std::string> apply_webkit_env_defaults() {
  for (const char* name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"}) {
    if (std::getenv(name)) continue;
    if (auto set = set_env_one(name); !set) return set;
  }
  return {};
}

}  // namespace orvane
