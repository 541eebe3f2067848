#include <cstdio>

#include "shared-signin/src/store.h"
#include "src/signin/signin_modes.h"

namespace orvane {

std::string signin_state_line(bool signed_in) {
  return std::string("shared sign-in: ") + (signed_in ? "signed in" : "signed out") + "\n";
}

// Only the store is read: no lock, no network, so no HTTP client is made.
int run_signin_state_mode() {
  const auto record = signin::load_shared_record(signin::shared_store_entry());
  const std::string line = signin_state_line(record && record->has_value());
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace orvane
