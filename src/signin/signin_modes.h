// The command-line sign-in modes: --vemra-signin-state and --vemra-signout.
#pragma once

namespace orvane {

// Each runs instead of the shell and returns the process's exit status. Not built yet: each
// writes one line on standard error and returns 2, opening no window.
int run_signin_state_mode();
int run_signout_mode();

}  // namespace orvane
