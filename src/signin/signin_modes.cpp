/*
 * Answers both command-line modes with one line on standard error and status 2, reading no sign-in
 * state.
 */
#include "src/signin/signin_modes.h"

#include <cstdio>

namespace orvane {
namespace {

int not_available() {
  std::fputs("shared sign-in modes are not available in this build\n", stderr);
  return 2;
}

}  // namespace

int run_signin_state_mode() { return not_available(); }

int run_signout_mode() { return not_available(); }

}  // namespace orvane
