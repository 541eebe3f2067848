// The shared sign-in switch: the environment variable VEMRA_SHARED_SIGNIN.
#pragma once

namespace orvane {

// Reads VEMRA_SHARED_SIGNIN anew at every call.
bool shared_signin_enabled();

// The switch for a raw value (null when unset): off only for "0" with Unicode white space
// around it; on when unset, not valid UTF-8, empty, or anything else.
bool signin_switch_on(const char* value);

}  // namespace orvane
