#include "src/signin/signin_switch.h"

#include <cstdlib>

#include "src/main/env_text.h"

namespace orvane {

bool shared_signin_enabled() { return signin_switch_on(std::getenv("VEMRA_SHARED_SIGNIN")); }

bool signin_switch_on(const char* value) {
  if (!value || !is_utf8(value)) return true;
  return trim_white_space(value) != "0";
}

}  // namespace orvane
