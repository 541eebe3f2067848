#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "shared-signin/src/context.h"
#include "shared-signin/src/net.h"
#include "shared-signin/src/trust_store.h"
#include "tests/unit/shared-signin/fake_signin_server.h"
#include "tests/unit/shared-signin/temp_dir.h"

namespace signin {
namespace {

using namespace std::chrono_literals;
using test::FakeSigninServer;

// The shortest ticket these tests see accepted: 16 bytes pass, while the 15-byte row in
// RequestTicketReplyRequirements is refused.
const std::string kTicket16 = "TTTTTTTTTTTTTTTT";

// Gives each test its own server and a client that trusts that server's CA, so scripted answers
// and recorded requests do not carry over.
class HttpExchangeTest : public testing::Test {
 protected:
  // GoogleTest calls SetUp after the members are built, so the client already exists here. That is
  // early enough: NoProxyGoesStraightToTheServer sets a variable later still, and this same client
  // obeys it.
  void SetUp() override { test::clear_proxy_environment(); }

  SigninHttpClient client_for(const FakeSigninServer& server) {
    return signin_http_client({.origin = server.origin(), .ca_file = server.ca_file()});
  }

  // Must stay above client, whose initializer asks the server for its origin and CA file. Members
  // are destroyed in reverse order, so the client also goes before the server it talks to.
  FakeSigninServer server;
  SigninHttpClient client = client_for(server);
};

TEST_F(HttpExchangeTest, RequestTicketSendsTokenAndReadsTicket) {
  // The raw strings splice to {"ticket":"TTTTTTTTTTTTTTTT","other":1}; the extra member must not
  // disturb the reading.
  server.answer("/api/sso/ticket", 200, R"({"ticket":")" + kTicket16 + R"(","other":1})");
  // The spaces at both ends and the tab must reach the server unchanged, since a trimmed token
  // would be a different token.
  const auto ticket = request_ticket(client, " access\ttoken ");
  ASSERT_TRUE(ticket);
  EXPECT_EQ(*ticket, kTicket16);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request["method"], "POST");
  EXPECT_EQ(request["path"], "/api/sso/ticket");
  EXPECT_EQ(request["body"], R"({"panel":"kifo-desktop"})");
  // Two spaces follow Bearer: one separates the scheme, the other is the token's own first byte.
  EXPECT_EQ(request["headers"]["Authorization"], "Bearer  access\ttoken ");
  EXPECT_EQ(request["headers"]["User-Agent"], "VemraDesktop-Signin/0.1.0");
  EXPECT_EQ(request["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(request["headers"]["Accept"], "*/*");
  // With an Expect header the client could hold the body back until the server gives a go-ahead.
  EXPECT_FALSE(request["headers"].contains("Expect"));
}

TEST_F(HttpExchangeTest, RequestTicketReplyRequirements) {
  struct Case {
    std::string body;
    bool ok;
  };
  // A ticket must be a string of enough bytes in a top-level object, and the whole body must be
  // valid JSON: the x after the object or the number 01 spoils a reply whose ticket is fine. The
  // explicit lengths keep the NUL bytes in: the object has 29 bytes, so 30 adds the NUL and 34
  // adds "junk" as well. A lone surrogate escape or 1e400 does no harm in other members, but
  // inside the ticket the surrogate makes the string undecodable.
  const Case cases[] = {
      {R"({"ticket":"TTTTTTTTTTTTTTT"})", false},  // 15 bytes
      {R"({"ticket":")" + std::string(5000, 'x') + R"("})", true},
      {R"({"ticket":1234567890123456789})", false},
      {R"({"ticket":null})", false},
      {R"({"other":"TTTTTTTTTTTTTTTT"})", false},
      {R"(["TTTTTTTTTTTTTTTT"])", false},
      {"", false},
      {"not json", false},
      {R"({"ticket":"TTTTTTTTTTTTTTTT"} x)", false},
      {" \n{\"ticket\":\"TTTTTTTTTTTTTTTT\"}\n ", true},
      {std::string("{\"ticket\":\"TTTTTTTTTTTTTTTT\"}\0", 30), false},
      {std::string("{\"ticket\":\"TTTTTTTTTTTTTTTT\"}\0junk", 34), false},
      {R"({"x":"\ud800","ticket":"TTTTTTTTTTTTTTTT","y":[1e400,"\udc00"]})", true},
      {R"({"ticket":"TTTTTTTTTTTTTTTT\ud800"})", false},
      {R"({"ticket":"TTTTTTTTTTTTTTTT","x":01})", false},
  };
  for (const auto& c : cases) {
    server.answer("/api/sso/ticket", 200, c.body);
    const auto ticket = request_ticket(client, "token");
    EXPECT_EQ(ticket.has_value(), c.ok) << c.body;
    // A failed EXPECT does not end the test, so !ticket keeps error() from being read off a result
    // that holds a value.
    if (!c.ok && !ticket) {
      EXPECT_EQ(ticket.error(), NetErrorKind::BadReply) << c.body;
    }
  }
}

// Bodies are read up to 1 MiB; a longer one is not read to its end, whatever it holds.
TEST_F(HttpExchangeTest, ReplyBodyOfMoreThanOneMebibyteIsBadReply) {
  const std::string reply = R"({"ticket":")" + kTicket16 + R"("})";
  const std::size_t limit = 1024 * 1024;
  // Pads the 29-byte reply with 1048547 spaces to exactly 1 MiB. Blanks after the object are valid
  // JSON, so size alone can make the longer bodies below fail.
  server.answer("/api/sso/ticket", 200, reply + std::string(limit - reply.size(), ' '));
  EXPECT_TRUE(request_ticket(client, "token"));
  // One byte over the limit, then a body far past it.
  for (const std::string& padding :
       {std::string(limit - reply.size() + 1, ' '), std::string(8 * limit, '\n')}) {
    server.answer("/api/sso/ticket", 200, reply + padding);
    const auto ticket = request_ticket(client, "token");
    ASSERT_FALSE(ticket) << padding.size();
    EXPECT_EQ(ticket.error(), NetErrorKind::BadReply);
  }
}

TEST_F(HttpExchangeTest, StatusDecidesTheFailure) {
  struct Case {
    int status;
    NetErrorKind kind;
  };
  // The scripted body would be a good ticket under a 200, so the expected kind can come only from
  // the status.
  const Case cases[] = {{401, NetErrorKind::Rejected},    {403, NetErrorKind::Rejected},
                        {404, NetErrorKind::Unavailable}, {500, NetErrorKind::Unavailable},
                        {302, NetErrorKind::Unavailable}, {307, NetErrorKind::Unavailable},
                        {400, NetErrorKind::Unavailable}, {503, NetErrorKind::Unavailable}};
  for (const auto& c : cases) {
    // The body never arrives: a 401 or 403 must not wait for it.
    server.answer("/api/sso/ticket", c.status, R"({"ticket":")" + kTicket16 + R"("})",
                  c.status == 401 || c.status == 403 ? "hold_body" : "normal");
    const auto ticket = request_ticket(client, "token");
    ASSERT_FALSE(ticket) << c.status;
    EXPECT_EQ(ticket.error(), c.kind) << c.status;
  }
  // The redirect was not followed.
  for (const auto& request : server.requests()) EXPECT_EQ(request["path"], "/api/sso/ticket");
}

TEST_F(HttpExchangeTest, ControlBytesInTheTokenAreNeverSent) {
  // The length 3 keeps the NUL inside the token; without it the string would end after "a".
  const std::string tokens[] = {"a\nb", "a\rb", std::string("a\0b", 3), "a\x1f", "a\x7f"};
  for (const std::string& token : tokens) {
    const auto ticket = request_ticket(client, token);
    ASSERT_FALSE(ticket);
    EXPECT_EQ(ticket.error(), NetErrorKind::Unavailable);
  }
  server.answer("/api/sso/ticket", 200, R"({"ticket":")" + kTicket16 + R"("})");
  // Tab and bytes from 0x80 up are the counterpart: they are allowed in the header, so the check
  // must not refuse everything unusual.
  EXPECT_TRUE(request_ticket(client, "tab\tand \x80 high bytes"));
  // The count covers the whole test, so 1 proves that the five tokens above sent nothing.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpExchangeTest, ClientSession) {
  server.answer("/api/sso/client-session", 200,
                R"({"user":{"id":"u-1","name":"x"},"token":"","refreshToken":"r"})");
  // The quotes in the ticket must come out escaped in the request body, which is compared as text
  // below.
  const auto session = exchange_client_session(client, "the \"ticket\"");
  ASSERT_TRUE(session);
  EXPECT_EQ(session->user_id, "u-1");
  // An empty token is accepted as long as the member is a string; an empty user id is not, as the
  // second row below shows.
  EXPECT_EQ(session->token, "");
  EXPECT_EQ(session->refresh_token, "r");
  EXPECT_EQ(server.requests().at(0)["body"], R"({"ticket":"the \"ticket\""})");
  // The ticket travels in the body, so this exchange carries no bearer token.
  EXPECT_FALSE(server.requests().at(0)["headers"].contains("Authorization"));

  // In turn: id as a number, empty id, user not an object, id at the wrong level, token missing,
  // refreshToken missing, token as a number, and an array in place of the object.
  for (const std::string body :
       {R"({"user":{"id":7},"token":"t","refreshToken":"r"})",
        R"({"user":{"id":""},"token":"t","refreshToken":"r"})",
        R"({"user":"u-1","token":"t","refreshToken":"r"})",
        R"({"id":"u-1","token":"t","refreshToken":"r"})",
        R"({"user":{"id":"u"},"refreshToken":"r"})", R"({"user":{"id":"u"},"token":"t"})",
        R"({"user":{"id":"u"},"token":1,"refreshToken":"r"})", "[]"}) {
    server.answer("/api/sso/client-session", 200, body);
    const auto bad = exchange_client_session(client, "ticket");
    ASSERT_FALSE(bad) << body;
    EXPECT_EQ(bad.error(), NetErrorKind::BadReply) << body;
  }
  server.answer("/api/sso/client-session", 403, "{}");
  EXPECT_EQ(exchange_client_session(client, "ticket").error(), NetErrorKind::Rejected);
}

TEST_F(HttpExchangeTest, Refresh) {
  server.answer("/api/auth/refresh", 200, R"({"token":"","refreshToken":""})");
  const auto tokens = refresh_exchange(client, "old\xc3\xa9");
  ASSERT_TRUE(tokens);
  // Empty strings count as present here; a missing member is what makes the reply bad, as tested
  // below.
  EXPECT_EQ(tokens->access_token, "");
  EXPECT_EQ(tokens->refresh_token, "");
  EXPECT_EQ(server.requests().at(0)["body"], "{\"refreshToken\":\"old\xc3\xa9\"}");

  server.answer("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"b"})");
  const auto renewed = refresh_exchange(client, "old");
  ASSERT_TRUE(renewed);
  EXPECT_EQ(renewed->access_token, "a");
  EXPECT_EQ(renewed->refresh_token, "b");

  server.answer("/api/auth/refresh", 200, R"({"token":"a"})");
  EXPECT_EQ(refresh_exchange(client, "old").error(), NetErrorKind::BadReply);
  server.answer("/api/auth/refresh", 401, "");
  EXPECT_EQ(refresh_exchange(client, "old").error(), NetErrorKind::Rejected);
  // The body is a complete token pair, so a client that read it before looking at the status would
  // wrongly succeed.
  server.answer("/api/auth/refresh", 500, R"({"token":"a","refreshToken":"b"})");
  EXPECT_EQ(refresh_exchange(client, "old").error(), NetErrorKind::Unavailable);
}

TEST_F(HttpExchangeTest, LogoutSendsSortedBodyAndIgnoresTheAnswer) {
  server.answer("/api/auth/logout", 500, "oops");
  logout_exchange(client, "refresh");
  // The body never arrives, yet the call must return; the exchange reports no result, so the
  // server's record is the evidence.
  server.answer("/api/auth/logout", 200, "", "hold_body");
  logout_exchange(client, "again");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["path"], "/api/auth/logout");
  // Compared as text, so the order of the keys matters as well as their values.
  EXPECT_EQ(requests[0]["body"], R"({"everywhere":true,"refreshToken":"refresh"})");
  EXPECT_EQ(requests[1]["body"], R"({"everywhere":true,"refreshToken":"again"})");
}

TEST_F(HttpExchangeTest, ContextClientReachesTheGivenOrigin) {
  server.answer("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"b"})");
  auto context =
      make_signin_context("/unused", {.origin = server.origin(), .ca_file = server.ca_file()});
  // The directory is only compared here; the refresh below needs nothing from it.
  EXPECT_EQ(context.dir, "/unused");
  EXPECT_EQ(context.lock_wait, kSigninLockWait);
  const auto tokens = refresh_exchange(context.client, "old");
  ASSERT_TRUE(tokens);
  EXPECT_EQ(tokens->refresh_token, "b");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpExchangeTest, NoConnectionIsUnavailable) {
  // No CA file is needed, because the connection fails before any certificate is seen.
  auto unreachable = signin_http_client({.origin = test::unreachable_origin()});
  EXPECT_EQ(request_ticket(unreachable, "t").error(), NetErrorKind::Unavailable);
  EXPECT_EQ(exchange_client_session(unreachable, "t").error(), NetErrorKind::Unavailable);
  EXPECT_EQ(refresh_exchange(unreachable, "t").error(), NetErrorKind::Unavailable);
  // Logout has no result to check; it must simply return without throwing.
  logout_exchange(unreachable, "t");
}

// The proxy variables of the environment are followed; the CONNECT proxy's own answer is not
// taken for the platform's.
TEST_F(HttpExchangeTest, ExchangesGoThroughTheProxyOfTheEnvironment) {
  const std::string target = server.origin().substr(std::string("https://").size());
  server.answer("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"b"})");
  server.answer("/api/auth/logout", 200, "{}");
  std::size_t sent = 0;
  for (const char* variable : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    // Lives for one pass of the loop, so each variable is tried on its own.
    const test::ScopedEnv proxy(variable, server.proxy_url());
    // A new client per variable, so that no connection opened under the previous one can serve
    // this pass.
    auto proxied = signin_http_client({.origin = server.origin(), .ca_file = server.ca_file()});
    const auto tokens = refresh_exchange(proxied, "old");
    ASSERT_TRUE(tokens) << variable;
    EXPECT_EQ(tokens->refresh_token, "b");
    logout_exchange(proxied, "old");
    sent += 2;
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), sent) << variable;
    EXPECT_EQ(requests.back()["path"], "/api/auth/logout");
  }
  const auto tunnels = server.tunnels();
  // Four passes need at least one tunnel each; whether refresh and logout share one is left open.
  EXPECT_GE(tunnels.size(), 4u);
  for (const auto& tunnel : tunnels) EXPECT_EQ(tunnel, target);
}

TEST_F(HttpExchangeTest, NoProxyGoesStraightToTheServer) {
  server.answer("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"b"})");
  const std::string dead_proxy = "http://" + test::unreachable_origin().substr(8);
  const test::ScopedEnv proxy("https_proxy", dead_proxy);
  // Shows that the dead proxy is really used; without this the successes below would prove nothing
  // about the bypass.
  EXPECT_EQ(refresh_exchange(client, "old").error(), NetErrorKind::Unavailable);
  for (const char* variable : {"no_proxy", "NO_PROXY"}) {
    const test::ScopedEnv bypass(variable, "localhost,127.0.0.1");
    auto direct = signin_http_client({.origin = server.origin(), .ca_file = server.ca_file()});
    EXPECT_TRUE(refresh_exchange(direct, "old")) << variable;
  }
  EXPECT_TRUE(server.tunnels().empty());
}

// A proxy that refuses the tunnel is no answer of the platform: never Rejected.
TEST_F(HttpExchangeTest, RefusedTunnelIsUnavailable) {
  // The server stands ready with a good ticket, so a client that got past the refusal would
  // succeed and be noticed.
  server.answer("/api/sso/ticket", 200, R"({"ticket":")" + kTicket16 + R"("})");
  const test::ScopedEnv proxy("https_proxy", server.proxy_url());
  // From the platform itself a 401 or 403 would be Rejected; from the proxy it must not be.
  for (const int status : {401, 403, 407, 502}) {
    server.refuse_tunnels(status);
    auto proxied = signin_http_client({.origin = server.origin(), .ca_file = server.ca_file()});
    const auto ticket = request_ticket(proxied, "token");
    ASSERT_FALSE(ticket) << status;
    EXPECT_EQ(ticket.error(), NetErrorKind::Unavailable) << status;
  }
  EXPECT_TRUE(server.requests().empty());
}

// The system's store, read ahead, still decides: the test CA is not in it.
TEST_F(HttpExchangeTest, UntrustedCertificateIsUnavailable) {
  // Without a loaded store the refresh below could fail for that reason and say nothing about the
  // test CA.
  ASSERT_NE(system_trust_store(), nullptr);
  server.answer("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"b"})");
  auto system_trust = signin_http_client({.origin = server.origin()});
  EXPECT_EQ(refresh_exchange(system_trust, "t").error(), NetErrorKind::Unavailable);
  // The certificate is refused during the handshake, before the refresh token is sent.
  EXPECT_TRUE(server.requests().empty());
}

// The body limit starts with the body: a head after 6 s and a prompt body still succeed.
TEST_F(HttpExchangeTest, SlowHeadWithinItsLimitSucceeds) {
  server.answer("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"b"})", "normal", 6);
  EXPECT_TRUE(refresh_exchange(client, "t"));
}

TEST_F(HttpExchangeTest, HeldBackBodyIsBadReplyAfterEightSeconds) {
  server.answer("/api/sso/ticket", 200, "", "hold_body");
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = request_ticket(client, "t");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(ticket);
  // The head did arrive, so this is a bad reply; SilenceIsUnavailableAfterEightSeconds has the
  // same wait without a head.
  EXPECT_EQ(ticket.error(), NetErrorKind::BadReply);
  // The bounds leave room around 8 s: a little for timer rounding below, more for a busy machine
  // above.
  EXPECT_GE(elapsed, 7500ms);
  EXPECT_LT(elapsed, 12s);
}

TEST_F(HttpExchangeTest, SilenceIsUnavailableAfterEightSeconds) {
  server.answer("/api/sso/client-session", 200, "", "silent");
  const auto start = std::chrono::steady_clock::now();
  const auto session = exchange_client_session(client, "t");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(session);
  // Not even a status came, so there is no reply to call bad.
  EXPECT_EQ(session.error(), NetErrorKind::Unavailable);
  EXPECT_GE(elapsed, 7500ms);
  EXPECT_LT(elapsed, 12s);
}

TEST_F(HttpExchangeTest, LogoutGivesUpOnSilence) {
  server.answer("/api/auth/logout", 200, "", "silent");
  const auto start = std::chrono::steady_clock::now();
  logout_exchange(client, "t");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The lower bound shows that logout really waits for an answer before it gives up.
  EXPECT_GE(elapsed, 7500ms);
  EXPECT_LT(elapsed, 12s);
}

}  // namespace
}  // namespace signin
