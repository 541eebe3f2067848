// The blocking work of the sign-in page commands: one job per command family, run on the
// run time's blocking pool. Each writes exactly one "[vemra-signin] ..." line.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

#include "shared-signin/src/context.h"
#include "shared-signin/src/net.h"

namespace orvane {

// True (or, for forget_job, whether a record was removed), or the failure text that the
// page receives unchanged.
using SigninJobResult = std::expected<bool, std::string>;

// Builds a job's context for the sign-in directory; tests point it at a local server.
using SigninContextFactory = std::function<signin::SigninContext(std::filesystem::path dir)>;

// The shared coordinates, the directory, the 3 s lock wait and a new HTTP client.
signin::SigninContext default_signin_context(std::filesystem::path dir);

// Access token -> ticket -> client session -> shared record in the secret store.
SigninJobResult mint_job(std::filesystem::path dir, std::string access_token,
                         const SigninContextFactory& make_context = default_signin_context);

// Ticket -> client session -> shared record in the secret store.
SigninJobResult adopt_job(std::filesystem::path dir, std::string ticket,
                          const SigninContextFactory& make_context = default_signin_context);

// Signs out everywhere.
SigninJobResult forget_job(std::filesystem::path dir,
                           const SigninContextFactory& make_context = default_signin_context);

// Rejected -> Refused, Unavailable -> "unavailable", BadReply -> "bad-reply".
signin::SigninError signin_error_from_net(signin::NetErrorKind kind);

}  // namespace orvane
