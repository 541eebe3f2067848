// The shared sign-in's HTTPS exchanges with the platform, over libcurl.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "config/build_settings.h"

namespace signin {

enum class NetErrorKind {
  Rejected,     // status 401 or 403
  Unavailable,  // not sent, no response head in time, or a status other than 2xx, 401, 403
  BadReply,     // a 2xx whose body did not arrive in time, is not JSON, or lacks a member
};

struct SigninHttpClientOptions {
  std::string origin = std::string(build_settings::platform_origin);  // scheme and host
  std::string ca_file;  // tests only; empty means the system trust store
};

struct HttpConnection;
struct HttpConnectionDeleter {
  void operator()(HttpConnection* connection) const;
};

// A blocking client: each exchange runs on the calling thread. One per SigninContext; not
// shared between threads.
struct SigninHttpClient {
  SigninHttpClientOptions options;
  std::unique_ptr<HttpConnection, HttpConnectionDeleter> connection;
};

// User-Agent "VemraDesktop-Signin/0.1.0", 4 s to connect, 8 s until the response head and
// 8 s for the body. Stops the process when no client at all can be made.
SigninHttpClient signin_http_client(SigninHttpClientOptions options = {});

struct ClientSession {
  std::string user_id;  // at least 1 byte
  std::string token;
  std::string refresh_token;
};

struct RefreshedTokens {
  std::string access_token;
  std::string refresh_token;
};

// A one-time ticket (at least 16 bytes) for an access token. A token that is not a valid header
// value is never sent.
std::expected<std::string, NetErrorKind> request_ticket(SigninHttpClient& client,
                                                        std::string_view access_token);

std::expected<ClientSession, NetErrorKind> exchange_client_session(SigninHttpClient& client,
                                                                   std::string_view ticket);

std::expected<RefreshedTokens, NetErrorKind> refresh_exchange(SigninHttpClient& client,
                                                              std::string_view refresh_token);

// Asks the platform to sign the token's user out everywhere; the answer and any failure are
// ignored.
void logout_exchange(SigninHttpClient& client, std::string_view refresh_token);

}  // namespace signin
