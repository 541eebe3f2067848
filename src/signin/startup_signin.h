// The shared sign-in's part in start-up: the address the main window opens first.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "shared-signin/src/context.h"

namespace orvane {

// Why start-up opens the start address instead of a session hand-off.
enum class StartupSigninOutcome { NoRecord, Refused, Offline, Busy, NoVault };

// "no-record", "refused", "offline", "busy", "no-vault".
std::string_view startup_outcome_text(StartupSigninOutcome outcome);

// Runs on the main thread before the main window exists and writes exactly one log line. With
// the shared sign-in switched off: "start: off" and `start_address`. Otherwise see
// startup_signin_with, on a context of its own.
std::string startup_signin(const std::string& start_address);

// Marks the current sign-out stamp as seen, then under the device lock renews the stored record
// with the platform and asks for a ticket: the hand-off address on success, else
// `start_address`. The lock is released before the log line.
std::string startup_signin_with(signin::SigninContext& context, const std::string& start_address);

// The hand-off address, or why there is none; takes and releases the lock, logs nothing.
std::expected<std::string, StartupSigninOutcome> startup_handoff(signin::SigninContext& context,
                                                                 const std::string& start_address);

}  // namespace orvane
