// Ending the shared sign-in for every desktop application of the platform on this machine.
#pragma once

#include <expected>

#include "shared-signin/src/context.h"

namespace signin {

// Under the device lock: asks the platform to sign the stored user out everywhere (best
// effort), deletes the secret-store item and advances the sign-out stamp. True when a valid
// record was stored, false when none was. Fails only with Busy or NoVault.
std::expected<bool, SigninError> sign_out_everywhere(SigninContext& context);

}  // namespace signin
