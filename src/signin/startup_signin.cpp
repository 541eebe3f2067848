/*
 * Picks the address the main window opens first. If the stored record can be renewed and a ticket
 * obtained, that is a hand-off address; otherwise it is the start address, so a failed request or
 * store does not stop the start. Failures travel as an outcome from the steps under the lock up to
 * the function that logs them.
 */
#include "src/signin/startup_signin.h"

#include "shared-signin/src/signout_stamp.h"
#include "shared-signin/src/url.h"
#include "src/signin/last_signed_out_seen.h"
#include "src/signin/signin_log.h"
#include "src/signin/signin_switch.h"

namespace orvane {
namespace {

using signin::NetErrorKind;
using Outcome = StartupSigninOutcome;

// After a rejection the stored record is deleted (its own failure ignored): it no longer signs
// anybody in.
Outcome net_outcome(signin::SigninContext& context, NetErrorKind kind) {
  // Only a rejection speaks against the record. An unavailable service or a bad reply keeps it for
  // the next start, and both are reported as offline.
  if (kind != NetErrorKind::Rejected) return Outcome::Offline;
  (void)signin::store_delete(context.store);
  return Outcome::Refused;
}

// Steps under the lock: load, refresh, store the renewed record, ticket.
std::expected<std::string, Outcome> handoff_under_lock(signin::SigninContext& context,
                                                       const std::string& start_address) {
  const auto loaded = signin::load_shared_record(context.store);
  if (!loaded) return std::unexpected(Outcome::NoVault);
  // A store that was read but holds nothing is NoRecord; a store that could not be read has
  // already left as NoVault.
  if (!*loaded) return std::unexpected(Outcome::NoRecord);
  // Refers into the loaded value, which must therefore live until the end of the function.
  const signin::SharedRecord& record = **loaded;

  const auto tokens = signin::refresh_exchange(context.client, record.refresh_token);
  if (!tokens) return std::unexpected(net_outcome(context, tokens.error()));

  const auto renewed = signin::SharedRecord::create(record.user_id, tokens->refresh_token);
  if (!renewed) return std::unexpected(Outcome::NoVault);
  // Stored before the ticket is requested: if that request finds the service unavailable, the next
  // start still has the renewed token. If it is rejected, net_outcome deletes the record again.
  if (!signin::store_set(context.store, renewed->to_json()))
    return std::unexpected(Outcome::NoVault);

  const auto ticket = signin::request_ticket(context.client, tokens->access_token);
  if (!ticket) return std::unexpected(net_outcome(context, ticket.error()));
  return signin::session_handoff_url(*ticket, signin::same_site_path(start_address));
}

}  // namespace

std::string_view startup_outcome_text(StartupSigninOutcome outcome) {
  switch (outcome) {
    case Outcome::NoRecord:
      return "no-record";
    case Outcome::Refused:
      return "refused";
    case Outcome::Offline:
      return "offline";
    case Outcome::Busy:
      return "busy";
    case Outcome::NoVault:
      return "no-vault";
  }
  return "offline";
}

std::expected<std::string, StartupSigninOutcome> startup_handoff(signin::SigninContext& context,
                                                                 const std::string& start_address) {
  // A stamp already present is not news to a window that has yet to open: with 100 marked here,
  // the watcher ignores 100 but answers 160. Reading it before the wait for the lock leaves a
  // sign-out made during that wait to count as newer.
  mark_signed_out_seen(signin::read_signed_out_at(context.dir));
  auto lock = signin::DeviceLock::acquire(context.dir, context.lock_wait);
  // Whatever kept the lock from being taken, the outcome is Busy.
  if (!lock) return std::unexpected(Outcome::Busy);
  auto result = handoff_under_lock(context, start_address);
  lock->release();
  return result;
}

std::string startup_signin_with(signin::SigninContext& context, const std::string& start_address) {
  const auto handoff = startup_handoff(context, start_address);
  if (handoff) {
    log_signin("start: shared session \u2192 ticket hand-off");
    return *handoff;
  }
  // With nothing stored, for example, the line reads "start: own sign-in (no-record)".
  log_signin("start: own sign-in (" + std::string(startup_outcome_text(handoff.error())) + ")");
  return start_address;
}

std::string startup_signin(const std::string& start_address) {
  if (!shared_signin_enabled()) {
    log_signin("start: off");
    return start_address;
  }
  // Made only with the switch on, so a start with it off builds no context.
  auto context = signin::make_signin_context();
  return startup_signin_with(context, start_address);
}

}  // namespace orvane
