/*
 * Assembles what a sign-in operation works with, and reduces lock and store failures to outcome
 * kinds with fixed texts.
 */
#include "shared-signin/src/context.h"

#include "shared-signin/src/signin_dir.h"

namespace signin {

SigninContext make_signin_context(std::filesystem::path dir,
                                  SigninHttpClientOptions client_options) {
  return {shared_store_entry(), std::move(dir), kSigninLockWait,
          signin_http_client(std::move(client_options))};
}

SigninContext make_signin_context() { return make_signin_context(signin_dir()); }

std::string SigninError::text() const {
  switch (kind) {
    case Kind::Busy:
      return "busy";
    case Kind::Refused:
      return "refused";
    case Kind::NoVault:
      return "no-vault";
    case Kind::Other:
      return other_text;
  }
  // Reached only when kind holds none of the enumerators; with no default in the switch, a
  // compiler can warn about an enumerator left out.
  return other_text;
}

SigninError signin_error_from(const LockError&) { return SigninError::busy(); }

SigninError signin_error_from(const StoreFailure&) { return SigninError::no_vault(); }

}  // namespace signin
