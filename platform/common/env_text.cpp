#include "platform/common/env_text.h"

#include <cstdlib>

#include "platform/common/unicode_text.h"

namespace platform::common {

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace platform::common
