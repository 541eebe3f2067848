/*
 * Pins the fixed texts of sign-in errors, the way lock and store failures turn into them, the
 * naming of the shared store entry and the defaults of a new context. Expected values are either
 * literals or taken from the build settings.
 */
#include "shared-signin/src/context.h"

#include <gtest/gtest.h>

#include "config/build_settings.h"

namespace signin {
namespace {

TEST(SigninErrorTest, Texts) {
  EXPECT_EQ(SigninError::busy().text(), "busy");
  EXPECT_EQ(SigninError::refused().text(), "refused");
  EXPECT_EQ(SigninError::no_vault().text(), "no-vault");
  EXPECT_EQ(SigninError::other("bad-ticket").text(), "bad-ticket");
  EXPECT_EQ(SigninError::other("").text(), "");
}

TEST(SigninErrorTest, LockAndStoreFailuresMap) {
  EXPECT_EQ(signin_error_from(LockError{LockError::Kind::Busy, {}}).kind, SigninError::Kind::Busy);
  // An I/O failure of the lock also reads as "busy"; its own message does not reach the text.
  EXPECT_EQ(signin_error_from(LockError{LockError::Kind::Io, "No such file (2)"}).text(), "busy");
  EXPECT_EQ(signin_error_from(StoreFailure{"locked"}).text(), "no-vault");
}

TEST(StoreCoordinatesTest, ServiceIsTheReversedDomain) {
  // The dot-separated labels are reversed before the suffix is added, so a name without dots keeps
  // its form.
  EXPECT_EQ(signin_service_name("vemra.ir"), "ir.vemra.desktop.signin");
  EXPECT_EQ(signin_service_name("a.b.c"), "c.b.a.desktop.signin");
  EXPECT_EQ(signin_service_name("single"), "single.desktop.signin");
  const auto coordinates = shared_store_entry();
  EXPECT_EQ(coordinates.service, signin_service_name(build_settings::platform_domain));
  EXPECT_EQ(coordinates.account, "shared");
}

TEST(SigninContextTest, DefaultsToTheSharedEntryAndThreeSeconds) {
  const auto context = make_signin_context("/some/dir");
  EXPECT_EQ(context.dir, "/some/dir");
  EXPECT_EQ(context.lock_wait, std::chrono::seconds(3));
  EXPECT_EQ(context.store.account, "shared");
  EXPECT_EQ(context.client.options.origin, build_settings::platform_origin);
  EXPECT_TRUE(context.client.connection);
}

}  // namespace
}  // namespace signin
