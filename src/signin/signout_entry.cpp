// The sign-out mode as its own library, so that the state mode and the start of the window
// shell never load the HTTP client.
#include "src/main/program_parts.h"
#include "src/signin/signin_modes.h"

int vemra_orvane_run_signout() { return orvane::run_signout_mode(); }
