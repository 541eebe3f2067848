// The command-line sign-in modes: --vemra-signin-state and --vemra-signout. They use the shared
// sign-in library alone (no window shell, GTK or WebKit) and ignore VEMRA_SHARED_SIGNIN.
#pragma once

#include <expected>
#include <string>

#include "shared-signin/src/context.h"

namespace orvane {

inline constexpr int kSignoutFailedStatus = 2;

// Each runs instead of the shell, writes its one line and returns the process's exit status:
// the state mode always 0; the sign-out mode 0, or 2 when the sign-out failed. The state mode
// is part of the executable; the sign-out mode is loaded as a library (it needs libcurl).
int run_signin_state_mode();
int run_signout_mode();

// The state line: "shared sign-in: signed in" or "shared sign-in: signed out".
std::string signin_state_line(bool signed_in);

// A finished sign-out (true when a record was removed), or its failure code.
struct SignoutReport {
  bool failed;       // the line goes to standard error and the status is 2
  std::string line;  // with its line feed
};
SignoutReport signout_report(const std::expected<bool, signin::SigninError>& result);

}  // namespace orvane
