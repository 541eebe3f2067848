// Text of an operating-system error.
#pragma once

#include <cstring>
#include <string>

namespace signin {

// "<message> (<error number>)".
inline std::string os_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (" + std::to_string(error_number) + ")";
}

}  // namespace signin
