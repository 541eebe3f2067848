/*
 * Decides from an environment variable whether the shared sign-in runs, and leaves it on unless
 * told otherwise.
 */
#include "src/signin/signin_switch.h"

#include <cstdlib>

#include "platform/common/unicode_text.h"

namespace orvane {

bool shared_signin_enabled() { return signin_switch_on(std::getenv("VEMRA_SHARED_SIGNIN")); }

bool signin_switch_on(const char* value) {
  if (!value || !platform::common::is_valid_utf8(value)) return true;
  // " 0 " switches it off; "00" and "false" do not.
  return platform::common::trim_unicode_space(value) != "0";
}

}  // namespace orvane
