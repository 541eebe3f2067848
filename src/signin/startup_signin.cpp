#include "src/signin/startup_signin.h"

#include "src/signin/signin_log.h"
#include "src/signin/signin_switch.h"

namespace orvane {

std::string startup_signin(const std::string& start_address) {
  if (!shared_signin_enabled()) {
    log_signin("start: off");
    return start_address;
  }
  // The hand-off through the shared sign-in record, with its one log line, comes here.
  return start_address;
}

}  // namespace orvane
