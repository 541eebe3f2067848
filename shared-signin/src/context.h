// What every shared sign-in operation works with, and its outcome codes.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "shared-signin/src/device_lock.h"
#include "shared-signin/src/net.h"
#include "shared-signin/src/store.h"

namespace signin {

inline constexpr std::chrono::milliseconds kSigninLockWait{3000};

// Built by each user of the shared sign-in for one piece of work and dropped afterwards; not
// shared between threads. Owns its HTTP client.
struct SigninContext {
  StoreCoordinates store;
  std::filesystem::path dir;
  std::chrono::milliseconds lock_wait = kSigninLockWait;
  SigninHttpClient client;
};

// The shared coordinates, the given sign-in directory, the 3 s wait and a new client with the
// given options (the platform origin and system trust unless a test points it elsewhere).
SigninContext make_signin_context(std::filesystem::path dir,
                                  SigninHttpClientOptions client_options = {});
// The same with the directory from signin_dir().
SigninContext make_signin_context();

struct SigninError {
  enum class Kind { Busy, Refused, NoVault, Other };
  Kind kind;
  std::string other_text;  // the text of Other

  static SigninError busy() { return {Kind::Busy, {}}; }
  static SigninError refused() { return {Kind::Refused, {}}; }
  static SigninError no_vault() { return {Kind::NoVault, {}}; }
  static SigninError other(std::string text) { return {Kind::Other, std::move(text)}; }

  // "busy", "refused", "no-vault", or the carried text.
  std::string text() const;
};

// Every lock failure, Busy or Io, is Busy; the Io text is dropped.
SigninError signin_error_from(const LockError& error);
// Every store failure is NoVault; the store's message is dropped.
SigninError signin_error_from(const StoreFailure& failure);

}  // namespace signin
