// The secret-store entry and sign-out against a real Secret Service: gnome-keyring in a private
// D-Bus session (run_with_keyring.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "shared-signin/src/signout.h"
#include "shared-signin/src/signout_stamp.h"
#include "shared-signin/src/store.h"
#include "tests/unit/shared-signin/fake_signin_server.h"
#include "tests/unit/shared-signin/temp_dir.h"

namespace signin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Holds nothing that JSON escapes, so a test can splice it into an expected body as it is.
const std::string kToken = "refresh-token-0123456789";

struct CommandResult {
  // The raw value from pclose: 0 means that the command exited with 0, and -1 stands if the pipe
  // could not be opened.
  int status;
  std::string output;
};

// Runs the command through the shell and collects its standard output only; a caller that wants
// error text adds 2>&1. The output is read to its end before pclose, which waits for the command:
// one still blocked on a full pipe would never finish.
CommandResult run(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, n);
  result.status = ::pclose(pipe);
  return result;
}

// The words that identify the entry on a secret-tool command line. Single quotes keep the shell
// from splitting or expanding the values, which must therefore contain none themselves.
std::string attributes_of(const StoreCoordinates& coordinates) {
  return "service '" + coordinates.service + "' username '" + coordinates.account +
         "' target default";
}

// Stores a secret read from a file, as another application would, with its own label.
void store_foreign_item(const StoreCoordinates& coordinates, const std::string& secret,
                        const std::string& extra_attributes = "") {
  test::TempDir temp;
  const auto file = temp.path() / "secret";
  // The secret goes through a file so that its quotes and raw bytes never meet the shell. The
  // unnamed stream closes at the end of this statement, so the content is written before the
  // command opens the file.
  std::ofstream(file, std::ios::binary) << secret;
  const auto result = run("secret-tool store --label=Other " + attributes_of(coordinates) + " " +
                          extra_attributes + " < '" + file.string() + "'");
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries on.
  ASSERT_EQ(result.status, 0) << result.output;
}

// `secret-tool search --all` output for the item's three attributes.
std::string search_all(const StoreCoordinates& coordinates) {
  return run("secret-tool search --all " + attributes_of(coordinates) + " 2>&1").output;
}

// Counts the items in a listing by their label lines. The leading line break ties the match to the
// start of a line, so a label on the very first line would not be counted.
int count_items(const std::string& search_output) {
  int count = 0;
  // The ++pos steps past the start of the last match; otherwise find would return the same place
  // forever.
  for (std::size_t pos = 0; (pos = search_output.find("\nlabel = ", pos)) != std::string::npos;
       ++pos)
    ++count;
  return count;
}

std::string lookup(const StoreCoordinates& coordinates) {
  return run("secret-tool lookup " + attributes_of(coordinates)).output;
}

// Locks the login collection, as the desktop does on a timeout; no prompt can unlock it here.
void lock_login_collection() {
  // With --print-reply dbus-send waits for the answer, so the lock request has been answered
  // before the test goes on.
  const auto result = run(
      "dbus-send --session --dest=org.freedesktop.secrets --print-reply /org/freedesktop/secrets "
      "org.freedesktop.Secret.Service.Lock "
      "array:objpath:/org/freedesktop/secrets/collection/login 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
}

class KeyringTest : public testing::Test {
 protected:
  void SetUp() override { test::clear_proxy_environment(); }

  StoreCoordinates coordinates = shared_store_entry();
  // Made once per test, so that updated_at can later be compared with what comes back from the
  // store.
  SharedRecord record = *SharedRecord::create("user-1", kToken);
};

TEST_F(KeyringTest, SetLoadDelete) {
  auto loaded = load_shared_record(coordinates);
  ASSERT_TRUE(loaded) << loaded.error().message;
  // Results have two levels: the outer one says whether the store could be read, the inner one
  // whether it held a record. An empty store is a success without a record.
  EXPECT_FALSE(*loaded);
  // Deleting what is not there succeeds, here and again at the end of the test.
  ASSERT_TRUE(store_delete(coordinates));

  const auto set = store_set(coordinates, record.to_json());
  ASSERT_TRUE(set) << set.error().message;
  loaded = load_shared_record(coordinates);
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->user_id, "user-1");
  EXPECT_EQ((*loaded)->refresh_token, kToken);
  EXPECT_EQ((*loaded)->updated_at, record.updated_at);
  // An outside tool reads the same text back, so the secret is stored exactly as to_json gave it.
  EXPECT_EQ(lookup(coordinates), record.to_json());

  const std::string listing = search_all(coordinates);
  EXPECT_NE(listing.find("label = shared@" + coordinates.service + ":default (vemra-signin)\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("attribute.application = vemra-signin\n"), std::string::npos);

  SharedRecord second = *SharedRecord::create("user-2", kToken + "x");
  ASSERT_TRUE(store_set(coordinates, second.to_json()));
  // The second set replaced the item; two items under the same attributes would leave open which
  // one a load returns.
  EXPECT_EQ(count_items(search_all(coordinates)), 1);
  EXPECT_EQ((*load_shared_record(coordinates))->user_id, "user-2");

  ASSERT_TRUE(store_delete(coordinates));
  loaded = load_shared_record(coordinates);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(*loaded);
  EXPECT_TRUE(store_delete(coordinates));
}

TEST_F(KeyringTest, ItemOfAnotherApplicationIsTheSameItem) {
  store_foreign_item(coordinates, record.to_json(), "application other-app");
  const auto loaded = load_shared_record(coordinates);
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ((*loaded)->user_id, "user-1");

  const SharedRecord replacement = *SharedRecord::create("user-9", kToken);
  ASSERT_TRUE(store_set(coordinates, replacement.to_json()));
  const std::string listing = search_all(coordinates);
  // The extra attribute and foreign label do not make it a separate item: the set replaces it
  // rather than adding a second one.
  EXPECT_EQ(count_items(listing), 1) << listing;
  EXPECT_EQ(lookup(coordinates), replacement.to_json());

  ASSERT_TRUE(store_delete(coordinates));
  EXPECT_EQ(count_items(search_all(coordinates)), 0);
}

TEST_F(KeyringTest, OnlyTheThreeAttributesFindTheItem) {
  // Same service but another user name, so one of the three attributes differs and neither load
  // nor delete may touch it.
  store_foreign_item({coordinates.service, "someone-else"}, record.to_json());
  const auto loaded = load_shared_record(coordinates);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(*loaded);
  ASSERT_TRUE(store_delete(coordinates));
  EXPECT_EQ(count_items(search_all({coordinates.service, "someone-else"})), 1);
}

TEST_F(KeyringTest, InvalidRecordIsNoRecordAndCanBeDeleted) {
  // Content that is readable but not a valid record loads as no record, not as an error. The
  // delete in each pass empties the entry for the next secret.
  for (const std::string secret : {"{}", R"({"v":1,"user_id":"u"})", "older layout", ""}) {
    store_foreign_item(coordinates, secret);
    const auto loaded = load_shared_record(coordinates);
    ASSERT_TRUE(loaded) << secret << ": " << loaded.error().message;
    EXPECT_FALSE(*loaded) << secret;
    ASSERT_TRUE(store_delete(coordinates));
    EXPECT_EQ(count_items(search_all(coordinates)), 0);
  }
}

TEST_F(KeyringTest, SecretThatIsNotUtf8IsAFailure) {
  // 0xff and 0xfe never occur in UTF-8. Unlike the invalid records above this is reported as a
  // failure, yet the item can still be deleted.
  store_foreign_item(coordinates, "{\"v\":1,\"user_id\":\"\xff\xfe\"}");
  const auto loaded = load_shared_record(coordinates);
  ASSERT_FALSE(loaded);
  EXPECT_FALSE(loaded.error().message.empty());
  EXPECT_TRUE(store_delete(coordinates));
}

// A locked store is a failure of every operation, never "no record"; the item stays.
TEST_F(KeyringTest, LockedStoreIsAFailure) {
  ASSERT_TRUE(store_set(coordinates, record.to_json()));
  lock_login_collection();
  const auto start = std::chrono::steady_clock::now();
  const auto loaded = load_shared_record(coordinates);
  EXPECT_FALSE(loaded) << "read as " << (loaded && *loaded ? "a record" : "no record");
  const SharedRecord other = *SharedRecord::create("user-2", kToken);
  EXPECT_FALSE(store_set(coordinates, other.to_json()));
  EXPECT_FALSE(store_delete(coordinates));
  // One limit for all three operations, so a call that waited for an unlock prompt nobody answers
  // would show up here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_EQ(count_items(search_all(coordinates)), 1);
}

// Adds a signin directory and a scripted server to the keyring fixture, so one test can check the
// stored item, the request sent, the signed-out-at stamp and the lock file together.
class SignOutTest : public KeyringTest {
 protected:
  SigninContext context_for(const std::string& origin, const std::string& ca_file = "") {
    return make_signin_context(dir, {.origin = origin, .ca_file = ca_file});
  }

  test::TempDir temp;
  // Only the path is set; the directory does not exist until sign-out or the test creates it.
  // Members are initialized in the order written, so dir and server must stay above context, which
  // uses both.
  fs::path dir = temp.path() / "signin";
  test::FakeSigninServer server;
  SigninContext context = context_for(server.origin(), server.ca_file());
};

TEST_F(SignOutTest, StoredRecordIsSignedOutEverywhere) {
  server.answer("/api/auth/logout", 200, "{}");
  ASSERT_TRUE(store_set(coordinates, record.to_json()));
  // Taken before the sign-out, so a stamp at or above it must have been written by this call.
  const auto before = now_millis();
  const auto result = sign_out_everywhere(context);
  ASSERT_TRUE(result) << result.error().text();
  // True says that a record was found and signed out; with no valid record the call still succeeds
  // but gives false.
  EXPECT_TRUE(*result);

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["path"], "/api/auth/logout");
  EXPECT_EQ(requests[0]["body"], R"({"everywhere":true,"refreshToken":")" + kToken + "\"}");
  EXPECT_EQ(count_items(search_all(coordinates)), 0);
  EXPECT_GE(read_signed_out_at(dir), before);
  // The lock file is gone again, so the next sign-out does not have to wait for it.
  EXPECT_FALSE(fs::exists(dir / "device.lock"));
}

TEST_F(SignOutTest, NoRecordMakesNoRequestAndAdvancesTheStamp) {
  const auto first = sign_out_everywhere(context);
  ASSERT_TRUE(first) << first.error().text();
  EXPECT_FALSE(*first);
  const auto stamp = read_signed_out_at(dir);
  EXPECT_GT(stamp, 0);

  const auto second = sign_out_everywhere(context);  // twice in a row
  ASSERT_TRUE(second);
  EXPECT_FALSE(*second);
  // The stamp must grow by at least 1 even if both calls fall in the same millisecond.
  EXPECT_GE(read_signed_out_at(dir), stamp + 1);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(fs::exists(dir / "device.lock"));
}

TEST_F(SignOutTest, InvalidItemIsRemovedWithoutARequest) {
  // The members look complete but the version is 2, so it is no valid record: the item is removed
  // and the stamp written, but its token is not sent.
  store_foreign_item(coordinates, R"({"v":2,"user_id":"u","refresh_token":"abcdefghijklmnop"})");
  const auto result = sign_out_everywhere(context);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  EXPECT_EQ(count_items(search_all(coordinates)), 0);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_GT(read_signed_out_at(dir), 0);
}

TEST_F(SignOutTest, UnreachablePlatformStillSignsOut) {
  auto offline = context_for(test::unreachable_origin());
  ASSERT_TRUE(store_set(coordinates, record.to_json()));
  const auto result = sign_out_everywhere(offline);
  ASSERT_TRUE(result);
  // Still true: the result tells what was found on this device, not whether the platform heard of
  // it.
  EXPECT_TRUE(*result);
  EXPECT_EQ(count_items(search_all(coordinates)), 0);
  EXPECT_GT(read_signed_out_at(dir), 0);
}

TEST_F(SignOutTest, PlatformErrorIsIgnored) {
  server.answer("/api/auth/logout", 500, "");
  ASSERT_TRUE(store_set(coordinates, record.to_json()));
  const auto result = sign_out_everywhere(context);
  ASSERT_TRUE(result);
  EXPECT_TRUE(*result);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(count_items(search_all(coordinates)), 0);
}

TEST_F(SignOutTest, BusyLockChangesNothing) {
  ASSERT_TRUE(store_set(coordinates, record.to_json()));
  fs::create_directories(dir);
  // A lock file that already exists plays the part of another process in the middle of its work.
  std::ofstream(dir / "device.lock") << "1\n";
  // Shortens the wait for the lock so that the test ends quickly.
  context.lock_wait = 300ms;
  const auto result = sign_out_everywhere(context);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, SigninError::Kind::Busy);
  EXPECT_EQ(count_items(search_all(coordinates)), 1);
  EXPECT_FALSE(fs::exists(dir / "signed-out-at"));
  // The lock belongs to someone else, so giving up must not remove it.
  EXPECT_TRUE(fs::exists(dir / "device.lock"));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SignOutTest, LockedStoreIsNoVaultAndChangesNothing) {
  ASSERT_TRUE(store_set(coordinates, record.to_json()));
  lock_login_collection();
  const auto result = sign_out_everywhere(context);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, SigninError::Kind::NoVault);
  // The token cannot be read from a locked store, so there is nothing to send; no stamp is written
  // either, since nobody was signed out.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(fs::exists(dir / "signed-out-at"));
  // The failure path, too, must leave no lock file behind.
  EXPECT_FALSE(fs::exists(dir / "device.lock"));
  EXPECT_EQ(count_items(search_all(coordinates)), 1);
}

TEST_F(SignOutTest, UnsafeDirectoryIsBusy) {
  fs::create_directories(temp.path() / "real");
  // The directory's place is taken by a symbolic link. Sign-out refuses it even though the target
  // is an ordinary directory, and the stored item stays.
  fs::create_directory_symlink(temp.path() / "real", dir);
  ASSERT_TRUE(store_set(coordinates, record.to_json()));
  const auto result = sign_out_everywhere(context);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, SigninError::Kind::Busy);
  EXPECT_EQ(count_items(search_all(coordinates)), 1);
}

}  // namespace
}  // namespace signin
