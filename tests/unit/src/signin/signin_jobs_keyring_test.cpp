// The sign-in jobs against a local HTTPS server and a real Secret Service (gnome-keyring in a
// private D-Bus session, see run_with_keyring.sh).
#include "src/signin/signin_jobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "shared-signin/src/device_lock.h"
#include "shared-signin/src/record.h"
#include "shared-signin/src/signout_stamp.h"
#include "shared-signin/src/store.h"
#include "tests/unit/shared-signin/fake_signin_server.h"
#include "tests/unit/shared-signin/temp_dir.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using signin::test::FakeSigninServer;

const std::string kTicket = "ticket-0123456789abcdef";
const std::string kRefresh = "refresh-0123456789abcdef";
// The reply carries the user id and refresh token that the stored record must end up with.
const std::string kSession =
    R"({"user":{"id":"user-7"},"token":"t","refreshToken":")" + kRefresh + R"("})";

class SigninJobsTest : public testing::Test {
 protected:
  void SetUp() override {
    signin::test::clear_proxy_environment();
    // All tests here use the same store entry, so a record left by an earlier test has to go
    // first. A fatal failure in SetUp makes googletest skip the test body.
    ASSERT_TRUE(signin::store_delete(store));
  }

  SigninContextFactory factory(std::string origin) {
    // The job passes in its directory and gets a context built for it. The origin and the
    // certificate file are captured by value, so the factory can be handed on freely.
    return [origin, ca = server.ca_file()](fs::path dir) {
      return signin::SigninContext{signin::shared_store_entry(), std::move(dir),
                                   signin::kSigninLockWait,
                                   signin::signin_http_client({origin, ca})};
    };
  }
  SigninContextFactory local() { return factory(server.origin()); }

  std::optional<signin::SharedRecord> stored() {
    auto loaded = signin::load_shared_record(store);
    // A failed load and an absent record both come out as nullopt here.
    return loaded ? *loaded : std::nullopt;
  }
  void store_record(const std::string& user) {
    ASSERT_TRUE(signin::store_set(store, signin::SharedRecord::create(user, kRefresh)->to_json()));
  }
  // The jobs hold the device lock as a file in the sign-in directory, so a file still there after
  // a job means the lock was not given back.
  bool lock_file_left() const { return fs::exists(dir.path() / "device.lock"); }

  // Runs the job with standard error captured; gives the log.
  template <class Job>
  std::string logged(Job job) {
    testing::internal::CaptureStderr();
    // The job's result goes into the member and only the log is returned, so check `result` before
    // the next call to logged() overwrites it.
    result = job();
    return testing::internal::GetCapturedStderr();
  }

  FakeSigninServer server;
  signin::test::TempDir dir;
  signin::StoreCoordinates store = signin::shared_store_entry();
  SigninJobResult result;
};

TEST_F(SigninJobsTest, MintWritesTheSharedRecord) {
  // A mint takes two exchanges: the access token buys a ticket, and the ticket buys the session
  // whose user and refresh token are stored.
  server.answer("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
  server.answer("/api/sso/client-session", 200, kSession);
  const std::string log = logged([&] { return mint_job(dir.path(), "  access-1 ", local()); });
  EXPECT_EQ(result, true);
  EXPECT_EQ(log, "[vemra-signin] mint: shared record written\n");
  ASSERT_TRUE(stored());
  EXPECT_EQ(stored()->user_id, "user-7");
  EXPECT_EQ(stored()->refresh_token, kRefresh);
  // The token travels exactly as the page gave it, spaces included.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["headers"]["Authorization"], "Bearer   access-1 ");
  // The second request must carry the ticket from the first reply.
  EXPECT_EQ(requests[1]["body"], R"({"ticket":")" + kTicket + R"("})");
  EXPECT_FALSE(lock_file_left());
}

TEST_F(SigninJobsTest, AdoptWritesTheSharedRecord) {
  server.answer("/api/sso/client-session", 200, kSession);
  const std::string log = logged([&] { return adopt_job(dir.path(), " " + kTicket, local()); });
  EXPECT_EQ(result, true);
  EXPECT_EQ(log, "[vemra-signin] adopt: shared record written\n");
  ASSERT_TRUE(stored());
  // Adopt starts from a ticket, so the session exchange is its first request. The leading blank
  // given to the job is still in the body: blanks matter for the emptiness check but are not cut
  // off.
  EXPECT_EQ(server.requests().at(0)["body"], R"({"ticket":" )" + kTicket + R"("})");
}

TEST_F(SigninJobsTest, BlankInputIsRefusedBeforeTheLockAndTheNetwork) {
  // Blank means more than ASCII spaces: the three-byte entry is the ideographic space U+3000 in
  // UTF-8, and a vertical tab counts too.
  for (const std::string blank : {"", "   ", "\t\n", "\xE3\x80\x80", "\v"}) {
    std::string log = logged([&] { return mint_job(dir.path(), blank, local()); });
    EXPECT_EQ(result, std::unexpected(std::string("bad-token")));
    EXPECT_EQ(log, "[vemra-signin] mint: bad-token\n");
    log = logged([&] { return adopt_job(dir.path(), blank, local()); });
    EXPECT_EQ(result, std::unexpected(std::string("bad-ticket")));
    EXPECT_EQ(log, "[vemra-signin] adopt: bad-ticket\n");
  }
  // Checked once after all the rounds, since neither job may have sent a request or created a lock
  // file for a blank input.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(fs::exists(dir.path() / "device.lock"));
}

TEST_F(SigninJobsTest, PlatformFailuresLeaveTheStoreAsItWas) {
  struct Case {
    const char* path;  // the exchange that fails
    int status;
    std::string body;
    const char* text;
  };
  // Each row breaks one exchange. 401 and 403 mean refused, other error statuses mean unavailable,
  // and a 200 with an unusable body is a bad reply, which includes a ticket that is too short.
  const Case cases[] = {
      {"/api/sso/ticket", 401, "{}", "refused"},
      {"/api/sso/ticket", 403, "{}", "refused"},
      {"/api/sso/ticket", 500, "{}", "unavailable"},
      {"/api/sso/ticket", 200, "{}", "bad-reply"},
      {"/api/sso/ticket", 200, R"({"ticket":"short-ticket"})", "bad-reply"},
      {"/api/sso/client-session", 401, "{}", "refused"},
      {"/api/sso/client-session", 403, "{}", "refused"},
      {"/api/sso/client-session", 502, "{}", "unavailable"},
      {"/api/sso/client-session", 200, "not json", "bad-reply"},
      // A record that fails its own checks is a store failure, not a bad reply.
      {"/api/sso/client-session", 200, R"({"user":{"id":"u"},"token":"t","refreshToken":"short"})",
       "no-vault"},
  };
  // This record is the witness: a job that wrote or deleted anything before failing would change
  // the user id checked below.
  store_record("earlier-user");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status) + " " + c.body);
    // Both exchanges are set to succeed first and the row then replaces one of them. This also
    // undoes the failure set by the previous row, so the order of the three calls matters.
    server.answer("/api/sso/ticket", 200, R"({"ticket":")" + kTicket + R"("})");
    server.answer("/api/sso/client-session", 200, kSession);
    server.answer(c.path, c.status, c.body);
    const std::string log = logged([&] { return mint_job(dir.path(), "access", local()); });
    EXPECT_EQ(result, std::unexpected(std::string(c.text)));
    EXPECT_EQ(log, std::string("[vemra-signin] mint: ") + c.text + "\n");
    // Adopt never asks for a ticket, so only the session rows can make it fail. It must give the
    // same error text as mint.
    if (std::string(c.path) == "/api/sso/client-session") {
      logged([&] { return adopt_job(dir.path(), kTicket, local()); });
      EXPECT_EQ(result, std::unexpected(std::string(c.text)));
    }
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->user_id, "earlier-user");
    EXPECT_FALSE(lock_file_left());
  }
}

TEST_F(SigninJobsTest, UnreachablePlatformIsUnavailable) {
  logged(
      [&] { return mint_job(dir.path(), "access", factory(signin::test::unreachable_origin())); });
  EXPECT_EQ(result, std::unexpected(std::string("unavailable")));
  logged(
      [&] { return adopt_job(dir.path(), kTicket, factory(signin::test::unreachable_origin())); });
  EXPECT_EQ(result, std::unexpected(std::string("unavailable")));
  // The lock must be given back on network failures too, or the next job would find it busy.
  EXPECT_FALSE(lock_file_left());
}

TEST_F(SigninJobsTest, HeldLockIsBusyAndTheOtherLockStays) {
  // Acquired without waiting, and kept in `other` so that it stays held while both jobs run.
  auto other = signin::DeviceLock::acquire(dir.path(), std::chrono::milliseconds(0));
  ASSERT_TRUE(other);
  const auto started = std::chrono::steady_clock::now();
  const std::string log = logged([&] { return mint_job(dir.path(), "access", local()); });
  // The lower bound shows that the job kept trying for about three seconds before it gave up with
  // busy.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2900));
  EXPECT_EQ(result, std::unexpected(std::string("busy")));
  EXPECT_EQ(log, "[vemra-signin] mint: busy\n");
  logged([&] { return forget_job(dir.path(), local()); });
  EXPECT_EQ(result, std::unexpected(std::string("busy")));
  // The lock comes before the network, so a busy job sends nothing.
  EXPECT_TRUE(server.requests().empty());
  // A job that failed to get the lock must not remove the file, because it belongs to the other
  // holder.
  EXPECT_TRUE(lock_file_left());
  other->release();
}

TEST_F(SigninJobsTest, ForgetSignsOutEverywhere) {
  store_record("user-1");
  server.answer("/api/auth/logout", 200, "{}");
  std::string log = logged([&] { return forget_job(dir.path(), local()); });
  EXPECT_EQ(result, true);
  EXPECT_EQ(log, "[vemra-signin] forget: record removed\n");
  EXPECT_FALSE(stored());
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0]["path"], "/api/auth/logout");

  // Read before the second forget, which replaces the stamp.
  const std::int64_t first_stamp = signin::read_signed_out_at(dir.path());
  EXPECT_GT(first_stamp, 0);
  log = logged([&] { return forget_job(dir.path(), local()); });
  EXPECT_EQ(result, false);
  EXPECT_EQ(log, "[vemra-signin] forget: no record\n");
  // With no record left, forget answers false but still writes a strictly newer stamp, even when
  // the two calls come close together. The request count stays at 1, as there is no token to log
  // out with.
  EXPECT_GT(signin::read_signed_out_at(dir.path()), first_stamp);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(lock_file_left());
}

}  // namespace
}  // namespace orvane
