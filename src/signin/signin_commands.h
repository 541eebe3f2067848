// The sign-in page commands. vemra_signin_state runs inline on the main thread; the others
// are task rows that wait for their blocking job without holding a task thread.
#pragma once

#include "platform/shell/invoke.h"

namespace orvane {

void vemra_signin_state(platform::shell::InvokeRequest& request);
void vemra_signin_mint(platform::shell::InvokeRequest& request);
void vemra_signin_share(platform::shell::InvokeRequest& request);
void vemra_signin_forget(platform::shell::InvokeRequest& request);
void vemra_signin_forget_here(platform::shell::InvokeRequest& request);

// Answer of vemra_signin_state: {"signed_in":true} or {"signed_in":false}.
nlohmann::json signed_in_answer(bool signed_in);

}  // namespace orvane
