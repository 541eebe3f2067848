#include "shared-signin/src/net.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "shared-signin/src/json_text.h"
#include "shared-signin/src/trust_store.h"

namespace signin {

struct HttpConnection {
  CURL* easy;
  bool tuned;  // false: the client's defaults with a 30 s request time-out
};

void HttpConnectionDeleter::operator()(HttpConnection* connection) const {
  curl_easy_cleanup(connection->easy);
  delete connection;
}

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr char kUserAgent[] = "VemraDesktop-Signin/0.1.0";
constexpr long kConnectTimeoutMs = 4000;
constexpr auto kHeadTimeout = std::chrono::seconds(8);
constexpr auto kBodyTimeout = std::chrono::seconds(8);
constexpr long kFallbackTimeoutMs = 30000;
// The platform's replies are a few hundred bytes; a longer body is not read to its end.
constexpr std::size_t kMaxReplyBody = 1024 * 1024;

enum class BodyUse {
  read_json,  // a 2xx body is read and parsed
  drop,       // the transfer stops at the response head, whatever the status
};

struct Transfer {
  CURL* easy;
  BodyUse body_use;
  bool timed;  // enforce the head and body time limits
  Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> head_at;
  long status = 0;
  std::string body;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::string_view line(data, length);
  if (transfer.head_at || (line != "\r\n" && line != "\n")) return length;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 100 && status < 200) return length;  // an interim head; the final one follows
  transfer.status = status;
  transfer.head_at = Clock::now();
  const bool wanted = transfer.body_use == BodyUse::read_json && status >= 200 && status <= 299;
  return wanted ? length : 0;  // 0 ends the transfer without reading the body
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (length > kMaxReplyBody - transfer.body.size()) return 0;  // ends the transfer
  transfer.body.append(data, length);
  return length;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(user);
  if (!transfer.timed) return 0;
  const auto now = Clock::now();
  if (!transfer.head_at) return now - transfer.start > kHeadTimeout ? 1 : 0;
  return now - *transfer.head_at > kBodyTimeout ? 1 : 0;
}

bool valid_header_value(std::string_view value) {
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

struct HeaderList {
  curl_slist* list = nullptr;
  HeaderList() = default;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  ~HeaderList() { curl_slist_free_all(list); }
  void add(const std::string& header) { list = curl_slist_append(list, header.c_str()); }
};

struct Response {
  long status;         // 0 when no response head arrived
  bool body_complete;  // the whole body was read in time, and within its size limit
  std::string body;
  std::optional<Clock::time_point> body_deadline;  // when the body time ends, if it is limited
};

// Gives the TLS context of a connection the store read ahead.
CURLcode use_trust_store(CURL*, void* ssl_context, void* store) {
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_context), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

// Sends one POST and waits for the head, and for a 2xx body when `body_use` asks for it.
Response post(SigninHttpClient& client, std::string_view path, const std::string& body,
              const std::string* authorization, BodyUse body_use) {
  CURL* easy = client.connection->easy;
  const bool tuned = client.connection->tuned;
  curl_easy_reset(easy);
  Transfer transfer{.easy = easy, .body_use = body_use, .timed = tuned};

  HeaderList headers;
  headers.add("Content-Type: application/json");
  headers.add("Expect:");
  if (authorization) headers.add("Authorization: Bearer " + *authorization);

  const std::string url = client.options.origin + std::string(path);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A proxy's answer to CONNECT is not the platform's response head.
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  if (!client.options.ca_file.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, client.options.ca_file.c_str());
  } else if (X509_STORE* store = system_trust_store()) {
    // The store read ahead replaces libcurl's own reading of the same files.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, use_trust_store);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, store);
  }
  if (tuned) {
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  } else {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kFallbackTimeoutMs);
  }

  const CURLcode code = curl_easy_perform(easy);
  // Drop the references into this frame before the handle is used again.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
  if (!transfer.head_at) return {0, false, {}, {}};
  return {transfer.status, code == CURLE_OK, std::move(transfer.body),
          tuned ? std::optional(*transfer.head_at + kBodyTimeout) : std::nullopt};
}

// A reply body read as one JSON value; the value points into the body.
struct Reply {
  std::string body;
  json::Value value;
};

// The reply's JSON value: 401 and 403 are Rejected, another non-2xx is Unavailable, and a 2xx
// body that is incomplete or not one JSON value is BadReply. Values of members that no exchange
// looks at are only checked for their syntax.
std::expected<std::unique_ptr<Reply>, NetErrorKind> read_json_response(Response response) {
  if (response.status == 0) return std::unexpected(NetErrorKind::Unavailable);
  if (response.status == 401 || response.status == 403)
    return std::unexpected(NetErrorKind::Rejected);
  if (response.status < 200 || response.status > 299)
    return std::unexpected(NetErrorKind::Unavailable);
  if (!response.body_complete) return std::unexpected(NetErrorKind::BadReply);
  auto reply = std::make_unique<Reply>(std::move(response.body), json::Value{});
  const auto value = json::read_document(reply->body);
  if (!value) return std::unexpected(NetErrorKind::BadReply);
  // The parse belongs to the body's time as much as the read.
  if (response.body_deadline && Clock::now() > *response.body_deadline)
    return std::unexpected(NetErrorKind::BadReply);
  reply->value = *value;
  return reply;
}

std::string compact(const Json& body) {
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<std::unique_ptr<Reply>, NetErrorKind> exchange(
    SigninHttpClient& client, std::string_view path, const Json& body,
    const std::string* authorization = nullptr) {
  return read_json_response(post(client, path, compact(body), authorization, BodyUse::read_json));
}

// The member's text when the value is an object holding a string under `name`.
std::optional<std::string> string_member(const json::Value& value, std::string_view name) {
  const auto member = json::member(value, name);
  return member ? json::decode_string(*member) : std::nullopt;
}

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool apply_tuned_settings(CURL* easy) {
  return curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, on_progress) == CURLE_OK;
}

}  // namespace

SigninHttpClient signin_http_client(SigninHttpClientOptions options) {
  init_curl_once();
  CURL* easy = curl_easy_init();
  if (!easy) {
    std::fputs("[vemra-signin] fatal: cannot make the HTTP client\n", stderr);
    std::abort();
  }
  const bool tuned = apply_tuned_settings(easy);
  curl_easy_reset(easy);
  return {std::move(options),
          std::unique_ptr<HttpConnection, HttpConnectionDeleter>(new HttpConnection{easy, tuned})};
}

std::expected<std::string, NetErrorKind> request_ticket(SigninHttpClient& client,
                                                        std::string_view access_token) {
  if (!valid_header_value(access_token)) return std::unexpected(NetErrorKind::Unavailable);
  Json body = Json::object();
  body["panel"] = "kifo-desktop";
  const std::string token(access_token);
  const auto reply = exchange(client, "/api/sso/ticket", body, &token);
  if (!reply) return std::unexpected(reply.error());
  auto ticket = string_member((*reply)->value, "ticket");
  if (!ticket || ticket->size() < 16) return std::unexpected(NetErrorKind::BadReply);
  return std::move(*ticket);
}

std::expected<ClientSession, NetErrorKind> exchange_client_session(SigninHttpClient& client,
                                                                   std::string_view ticket) {
  Json body = Json::object();
  body["ticket"] = std::string(ticket);
  const auto reply = exchange(client, "/api/sso/client-session", body);
  if (!reply) return std::unexpected(reply.error());
  const auto user = json::member((*reply)->value, "user");
  auto user_id = user ? string_member(*user, "id") : std::nullopt;
  auto token = string_member((*reply)->value, "token");
  auto refresh_token = string_member((*reply)->value, "refreshToken");
  if (!user_id || user_id->empty() || !token || !refresh_token)
    return std::unexpected(NetErrorKind::BadReply);
  return ClientSession{std::move(*user_id), std::move(*token), std::move(*refresh_token)};
}

std::expected<RefreshedTokens, NetErrorKind> refresh_exchange(SigninHttpClient& client,
                                                              std::string_view refresh_token) {
  Json body = Json::object();
  body["refreshToken"] = std::string(refresh_token);
  const auto reply = exchange(client, "/api/auth/refresh", body);
  if (!reply) return std::unexpected(reply.error());
  auto access = string_member((*reply)->value, "token");
  auto renewed = string_member((*reply)->value, "refreshToken");
  if (!access || !renewed) return std::unexpected(NetErrorKind::BadReply);
  return RefreshedTokens{std::move(*access), std::move(*renewed)};
}

void logout_exchange(SigninHttpClient& client, std::string_view refresh_token) {
  Json body = Json::object();
  body["everywhere"] = true;
  body["refreshToken"] = std::string(refresh_token);
  post(client, "/api/auth/logout", compact(body), nullptr, BodyUse::drop);
}

}  // namespace signin
