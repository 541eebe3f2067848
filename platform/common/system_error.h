// The system's own text for an error number, as page commands answer it.
#pragma once

#include <cstring>
#include <string>

namespace platform::common {

inline std::string system_error_text(int error_number) { return std::strerror(error_number); }

}  // namespace platform::common
