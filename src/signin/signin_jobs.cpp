/*
 * Does the network and store work behind mint, adopt and forget. Mint asks for a ticket and then
 * takes the same path as adopt: exchange it for a session, build a record, store it. Both work
 * under the device lock and end in one function that drops the context, logs, and turns the
 * outcome into the page's answer. Forget leaves the work to the library's sign-out and reports for
 * itself.
 */
#include "src/signin/signin_jobs.h"

#include <optional>
#include <utility>

#include "platform/common/unicode_text.h"
#include "shared-signin/src/record.h"
#include "shared-signin/src/signout.h"
#include "shared-signin/src/store.h"
#include "src/signin/signin_log.h"

namespace orvane {
namespace {

using signin::SigninContext;
using signin::SigninError;
using Outcome = std::expected<void, SigninError>;

// Exchanges the ticket for a client session and stores its record; the device lock is held by
// the caller.
Outcome adopt_ticket(SigninContext& context, std::string_view ticket) {
  const auto session = signin::exchange_client_session(context.client, ticket);
  if (!session) return std::unexpected(signin_error_from_net(session.error()));
  const auto record = signin::SharedRecord::create(session->user_id, session->refresh_token);
  // A record that cannot be built and a store that does not take it give the page the same answer.
  if (!record) return std::unexpected(SigninError::no_vault());
  // The first write of this function: a failure before it leaves the stored record as it was.
  if (!signin::store_set(context.store, record->to_json()))
    return std::unexpected(SigninError::no_vault());
  return {};
}

// Runs `work` under the device lock, released on every path before the caller logs.
template <class Work>
Outcome under_device_lock(SigninContext& context, Work&& work) {
  auto lock = signin::DeviceLock::acquire(context.dir, context.lock_wait);
  // Without the lock, the work is not started, and the lock's error becomes the outcome.
  if (!lock) return std::unexpected(signin::signin_error_from(lock.error()));
  Outcome outcome = work();
  lock->release();
  return outcome;
}

// Drops the context, writes the job's one line and gives the page's answer.
SigninJobResult finish(std::optional<SigninContext>& context, std::string_view operation,
                       const Outcome& outcome) {
  // The context ends before the log line is written, so a caller must not use it after this
  // function.
  context.reset();
  if (outcome) {
    log_signin(std::string(operation) + ": shared record written");
    return true;
  }
  // Log and page share this text, but only the log line carries the operation: "mint: " and the
  // text on standard error, the bare text for the page. It is moved away only once the line has
  // been built.
  std::string text = outcome.error().text();
  log_signin(std::string(operation) + ": " + text);
  return std::unexpected(std::move(text));
}

// A text such as " \n" trims to nothing and counts as blank. The trimmed form serves this test
// alone; the jobs pass the text on untrimmed.
bool blank(std::string_view text) { return platform::common::trim_unicode_space(text).empty(); }

}  // namespace

signin::SigninContext default_signin_context(std::filesystem::path dir) {
  return signin::make_signin_context(std::move(dir));
}

SigninError signin_error_from_net(signin::NetErrorKind kind) {
  // There is no default label, so a compiler can point out an enumerator that has no case; the
  // return after the switch covers values outside the enumeration.
  switch (kind) {
    case signin::NetErrorKind::Rejected:
      return SigninError::refused();
    case signin::NetErrorKind::Unavailable:
      return SigninError::other("unavailable");
    case signin::NetErrorKind::BadReply:
      return SigninError::other("bad-reply");
  }
  return SigninError::other("unavailable");
}

SigninJobResult mint_job(std::filesystem::path dir, std::string access_token,
                         const SigninContextFactory& make_context) {
  // Held in an optional so that finish can destroy it early.
  std::optional<SigninContext> context = make_context(std::move(dir));
  // Blank input is answered and logged without taking the lock or sending a request.
  if (blank(access_token))
    return finish(context, "mint", std::unexpected(SigninError::other("bad-token")));
  // One hold of the lock spans the ticket request, the exchange and the store, so another holder
  // cannot change the record between these steps.
  const Outcome outcome = under_device_lock(*context, [&]() -> Outcome {
    const auto ticket = signin::request_ticket(context->client, access_token);
    if (!ticket) return std::unexpected(signin_error_from_net(ticket.error()));
    return adopt_ticket(*context, *ticket);
  });
  return finish(context, "mint", outcome);
}

SigninJobResult adopt_job(std::filesystem::path dir, std::string ticket,
                          const SigninContextFactory& make_context) {
  std::optional<SigninContext> context = make_context(std::move(dir));
  if (blank(ticket))
    return finish(context, "adopt", std::unexpected(SigninError::other("bad-ticket")));
  const Outcome outcome =
      under_device_lock(*context, [&]() -> Outcome { return adopt_ticket(*context, ticket); });
  return finish(context, "adopt", outcome);
}

SigninJobResult forget_job(std::filesystem::path dir, const SigninContextFactory& make_context) {
  std::optional<SigninContext> context = make_context(std::move(dir));
  const auto removed = signin::sign_out_everywhere(*context);
  // Dropped before the log line here too; the result is a separate object and stays usable.
  context.reset();
  if (!removed) {
    std::string text = removed.error().text();
    log_signin("forget: " + text);
    return std::unexpected(std::move(text));
  }
  // Finding no record is a success as well: the page then gets false, not an error.
  log_signin(*removed ? "forget: record removed" : "forget: no record");
  return *removed;
}

}  // namespace orvane
