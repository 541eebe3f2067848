/*
 * Checks the lines printed for the sign-in state and for a sign-out. signout_report turns the
 * job's result into a line and a flag that tells failure from success.
 */
#include "src/signin/signin_modes.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using signin::SigninError;

TEST(SigninModes, StateLines) {
  EXPECT_EQ(signin_state_line(true), "shared sign-in: signed in\n");
  EXPECT_EQ(signin_state_line(false), "shared sign-in: signed out\n");
}

TEST(SigninModes, SignoutLinesAndStreams) {
  struct Case {
    std::expected<bool, SigninError> result;
    bool failed;
    std::string line;
  };
  // Finding no record is still a success, so false gives failed == false and only the wording
  // differs. For errors the text in brackets is the error's own, including free text such as
  // "bad-token".
  const Case cases[] = {
      {true, false, "shared sign-in: signed out (record removed)\n"},
      {false, false, "shared sign-in: signed out (no record)\n"},
      {std::unexpected(SigninError::busy()), true, "shared sign-in: sign-out failed (busy)\n"},
      {std::unexpected(SigninError::no_vault()), true,
       "shared sign-in: sign-out failed (no-vault)\n"},
      {std::unexpected(SigninError::refused()), true,
       "shared sign-in: sign-out failed (refused)\n"},
      {std::unexpected(SigninError::other("bad-token")), true,
       "shared sign-in: sign-out failed (bad-token)\n"},
  };
  for (const auto& c : cases) {
    const auto report = signout_report(c.result);
    EXPECT_EQ(report.failed, c.failed) << c.line;
    EXPECT_EQ(report.line, c.line);
  }
}

}  // namespace
}  // namespace orvane
