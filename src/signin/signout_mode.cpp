/*
 * Signs out everywhere from the command line: the result first becomes a line and a failure flag,
 * and the flag then picks both the stream and the exit status.
 */
#include <cstdio>

#include "shared-signin/src/signout.h"
#include "src/signin/signin_modes.h"

namespace orvane {

SignoutReport signout_report(const std::expected<bool, signin::SigninError>& result) {
  if (!result) return {true, "shared sign-in: sign-out failed (" + result.error().text() + ")\n"};
  return {false, std::string("shared sign-in: signed out (") +
                     (*result ? "record removed" : "no record") + ")\n"};
}

int run_signout_mode() {
  SignoutReport report;
  {
    // The inner block ends the context before the line is written.
    auto context = signin::make_signin_context();
    report = signout_report(signin::sign_out_everywhere(context));
  }
  std::FILE* stream = report.failed ? stderr : stdout;
  std::fwrite(report.line.data(), 1, report.line.size(), stream);
  std::fflush(stream);
  return report.failed ? kSignoutFailedStatus : 0;
}

}  // namespace orvane
