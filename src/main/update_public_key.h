// The publisher key that installer updates must be signed with, fixed when the program is
// built (the CMake cache variable VEMRA_UPDATE_PUBLIC_KEY).
#pragma once

#include <string_view>

namespace orvane {

// 64 hex digits, or empty when the build has no key.
std::string_view update_public_key_hex();

}  // namespace orvane
