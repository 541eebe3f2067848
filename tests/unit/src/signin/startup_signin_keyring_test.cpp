// The start-up hand-off against a local HTTPS platform and a real Secret Service (gnome-keyring
// in a private D-Bus session per test, run_with_keyring.sh).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "shared-signin/src/context.h"
#include "shared-signin/src/signin_dir.h"
#include "shared-signin/src/store.h"
#include "shared-signin/src/url.h"
#include "src/signin/last_signed_out_seen.h"
#include "src/signin/startup_signin.h"
#include "tests/unit/shared-signin/fake_signin_server.h"
#include "tests/unit/shared-signin/temp_dir.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using signin::test::FakeSigninServer;

const std::string kStart = "https://app.example/app/orvane?standalone=1&sv=1.0.0.2";
const std::string kOldToken = "old-refresh-token-0123";
const std::string kNewToken = "new-refresh-token-4567";
const std::string kTicket = "ticket-0123456789abcdef";
// The member `extra` is there to show that unknown members in the reply do no harm.
const std::string kRefreshed =
    R"({"token":"access-token","refreshToken":")" + kNewToken + R"(","extra":1})";

void store_record(const std::string& refresh_token) {
  const auto record = signin::SharedRecord::create("user-1", refresh_token);
  // A token that the record refuses stops here, before record-> is used.
  ASSERT_TRUE(record);
  ASSERT_TRUE(signin::store_set(signin::shared_store_entry(), record->to_json()));
}

// The refresh token of the stored record, or nothing when no record is stored.
std::optional<std::string> stored_token() {
  const auto loaded = signin::load_shared_record(signin::shared_store_entry());
  // A load that fails is reported as a test failure, so nullopt from a passing check means that
  // the store was readable and held no record.
  EXPECT_TRUE(loaded);
  if (!loaded || !*loaded) return std::nullopt;
  return (*loaded)->refresh_token;
}

class StartupSignin : public testing::Test {
 protected:
  void SetUp() override {
    signin::test::clear_proxy_environment();
    // The mark is shared by the whole process, so a value from an earlier test must not remain.
    mark_signed_out_seen(0);
  }

  signin::SigninContext context_for(const std::string& origin) {
    // The sign-in directory is a subdirectory that the fixture does not create, so a test can tell
    // whether it was touched.
    return signin::make_signin_context(dir.path() / "signin",
                                       {.origin = origin, .ca_file = server.ca_file()});
  }

  // Runs the start-up and returns its address; `log` gets what it wrote on standard error.
  std::string run(const std::string& origin, std::string& log) {
    // Built before the capture starts, so `log` holds only what the start-up itself writes.
    auto context = context_for(origin);
    testing::internal::CaptureStderr();
    std::string address = startup_signin_with(context, kStart);
    log = testing::internal::GetCapturedStderr();
    // Whatever the outcome, the start-up must give its lock back. A test with a lock held by
    // someone else therefore cannot use run().
    EXPECT_FALSE(fs::exists(context.dir / "device.lock"));
    return address;
  }

  signin::test::TempDir dir;
  FakeSigninServer server;
};

// One pair of server replies with the outcome they must lead to. The modes decide how the server
// replies: "normal" in most rows, "silent" in the two that time out.
struct Row {
  const char* name;
  int refresh_status;
  std::string refresh_body;
  std::string refresh_mode;
  int ticket_status;
  std::string ticket_mode;
  const char* outcome;                // nullptr: the hand-off
  std::optional<std::string> stored;  // the record's token afterwards
};

// What stays in the store depends on how far the exchange got. A 401 or 403 from either endpoint
// removes the record. Other refresh failures keep the old token, but once the refresh has
// succeeded the new token is stored, even if the ticket then fails: Ticket500 ends offline with
// kNewToken. An empty refreshToken is still a string, so it passes as a reply, but no record can
// be made from it and the outcome is no-vault.
const Row kRows[] = {
    {"HandOff", 200, kRefreshed, "normal", 200, "normal", nullptr, kNewToken},
    {"Refresh401", 401, "", "normal", 200, "normal", "refused", std::nullopt},
    {"Refresh403", 403, "", "normal", 200, "normal", "refused", std::nullopt},
    {"Refresh500", 500, kRefreshed, "normal", 200, "normal", "offline", kOldToken},
    {"RefreshNotJson", 200, "nope", "normal", 200, "normal", "offline", kOldToken},
    {"RefreshWithoutToken", 200, R"({"refreshToken":")" + kNewToken + R"("})", "normal", 200,
     "normal", "offline", kOldToken},
    {"RefreshWithoutRefreshToken", 200, R"({"token":"a"})", "normal", 200, "normal", "offline",
     kOldToken},
    {"RefreshTokenNotAString", 200, R"({"token":"a","refreshToken":7})", "normal", 200, "normal",
     "offline", kOldToken},
    {"RefreshEmptyRefreshToken", 200, R"({"token":"a","refreshToken":""})", "normal", 200, "normal",
     "no-vault", kOldToken},
    {"RefreshTimesOut", 200, kRefreshed, "silent", 200, "normal", "offline", kOldToken},
    {"Ticket401", 200, kRefreshed, "normal", 401, "normal", "refused", std::nullopt},
    {"Ticket403", 200, kRefreshed, "normal", 403, "normal", "refused", std::nullopt},
    {"Ticket500", 200, kRefreshed, "normal", 500, "normal", "offline", kNewToken},
    {"TicketTimesOut", 200, kRefreshed, "normal", 200, "silent", "offline", kNewToken},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class StartupSigninOutcomes : public StartupSignin, public testing::WithParamInterface<Row> {};

TEST_P(StartupSigninOutcomes, AddressLogLineAndStoredRecord) {
  const Row& row = GetParam();
  store_record(kOldToken);
  // Both endpoints are set up for each row, although a failed refresh means that the ticket
  // endpoint is not needed.
  server.answer("/api/auth/refresh", row.refresh_status, row.refresh_body, row.refresh_mode);
  server.answer("/api/sso/ticket", row.ticket_status, R"({"ticket":")" + kTicket + R"("})",
                row.ticket_mode);

  std::string log;
  const std::string address = run(server.origin(), log);

  if (row.outcome) {
    // Without a hand-off the start address must come back unchanged, so the page can run its own
    // sign-in.
    EXPECT_EQ(address, kStart);
    EXPECT_EQ(log, "[vemra-signin] start: own sign-in (" + std::string(row.outcome) + ")\n");
  } else {
    // The hand-off address combines the ticket with the path of the start address, so the user
    // still lands on the intended page.
    EXPECT_EQ(address, signin::session_handoff_url(kTicket, signin::same_site_path(kStart)));
    EXPECT_EQ(log, "[vemra-signin] start: shared session \u2192 ticket hand-off\n");
  }
  EXPECT_EQ(stored_token(), row.stored);

  const auto requests = server.requests();
  ASSERT_GE(requests.size(), 1u);
  EXPECT_EQ(requests[0]["path"], "/api/auth/refresh");
  // The refresh must use the token that was stored before the run, even in rows that end with the
  // new one.
  EXPECT_EQ(requests[0]["body"], R"({"refreshToken":")" + kOldToken + R"("})");
  // Rows that fail at the refresh can stop after one request, so the second is checked only when
  // it was made.
  if (requests.size() == 2) {
    EXPECT_EQ(requests[1]["path"], "/api/sso/ticket");
    // The ticket is asked for with the access token from the refresh reply, not with either
    // refresh token.
    EXPECT_EQ(requests[1]["headers"]["Authorization"], "Bearer access-token");
    EXPECT_EQ(requests[1]["peer"], requests[0]["peer"]) << "both exchanges on one connection";
  }
}

// googletest builds test names from this, so the row names must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, StartupSigninOutcomes, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupSignin, NoRecordOrAnInvalidOneMakesNoRequest) {
  // The first round relies on the store being empty, which the private session per test provides.
  // The second stores JSON that does not form a valid record, and it must count as no record
  // rather than as a store failure.
  for (const bool invalid : {false, true}) {
    if (invalid) {
      ASSERT_TRUE(signin::store_set(signin::shared_store_entry(), R"({"v":2})"));
    }
    std::string log;
    EXPECT_EQ(run(server.origin(), log), kStart);
    EXPECT_EQ(log, "[vemra-signin] start: own sign-in (no-record)\n");
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(StartupSignin, UnreachablePlatformIsOffline) {
  store_record(kOldToken);
  std::string log;
  EXPECT_EQ(run(signin::test::unreachable_origin(), log), kStart);
  EXPECT_EQ(log, "[vemra-signin] start: own sign-in (offline)\n");
  // A platform that cannot be reached says nothing about the token, so the record is kept for the
  // next start.
  EXPECT_EQ(stored_token(), kOldToken);
}

TEST_F(StartupSignin, LockedStoreIsNoVault) {
  // Stored before the lock, because a locked collection would not take the write.
  store_record(kOldToken);
  // No prompt can unlock the collection here.
  ASSERT_EQ(std::system("dbus-send --session --dest=org.freedesktop.secrets --print-reply "
                        "/org/freedesktop/secrets org.freedesktop.Secret.Service.Lock "
                        "array:objpath:/org/freedesktop/secrets/collection/login >/dev/null"),
            0);
  std::string log;
  EXPECT_EQ(run(server.origin(), log), kStart);
  EXPECT_EQ(log, "[vemra-signin] start: own sign-in (no-vault)\n");
  // The store is read before the network is used, so no token means no request.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(StartupSignin, HeldLockIsBusyAndTheStampIsSeenFirst) {
  store_record(kOldToken);
  const fs::path signin_dir = dir.path() / "signin";
  fs::create_directory(signin_dir);
  ::chmod(signin_dir.c_str(), 0700);
  std::ofstream(signin_dir / "signed-out-at") << "1234\n";
  // Creating the file by hand imitates another process that holds the lock and does not let go
  // during the wait.
  std::ofstream(signin_dir / "device.lock") << "1\n";

  auto context = context_for(server.origin());
  const auto start = std::chrono::steady_clock::now();
  // Called directly instead of through run(), which expects the lock file to be gone afterwards.
  const auto handoff = startup_handoff(context, kStart);
  ASSERT_FALSE(handoff);
  EXPECT_EQ(handoff.error(), StartupSigninOutcome::Busy);
  // Busy may be reported only after the full wait, as the other holder might still finish.
  EXPECT_GE(std::chrono::steady_clock::now() - start, signin::kSigninLockWait);
  // The lock was never obtained, yet the stamp counts as seen, so it is read before the lock is
  // tried. Otherwise the watch would later treat this old sign-out as a new one.
  EXPECT_EQ(last_signed_out_seen.load(), 1234);
  EXPECT_TRUE(fs::exists(signin_dir / "device.lock"));  // another holder's lock stays
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(stored_token(), kOldToken);
}

TEST_F(StartupSignin, SwitchedOffTouchesNothing) {
  signin::test::ScopedEnv off("VEMRA_SHARED_SIGNIN", " 0 ");
  // Points the start-up at a directory that does not exist, so the check below would notice if it
  // were created.
  signin::test::ScopedEnv signin_dir("VEMRA_SIGNIN_DIR", (dir.path() / "signin").string());
  store_record(kOldToken);
  // A mark of -5 makes a stray read visible: a missing stamp file counts as 0, which would replace
  // it.
  mark_signed_out_seen(-5);
  testing::internal::CaptureStderr();
  EXPECT_EQ(startup_signin(kStart), kStart);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[vemra-signin] start: off\n");
  EXPECT_EQ(last_signed_out_seen.load(), -5);
  EXPECT_FALSE(fs::exists(dir.path() / "signin"));
  EXPECT_EQ(stored_token(), kOldToken);
}

}  // namespace
}  // namespace orvane
