// The sign-in commands without a window: arguments are read before the own-page check, and the
// switch stops forget before any work. The own-page refusals are tested end to end; the jobs in
// signin_jobs_keyring_test.cpp.
#include "src/signin/signin_commands.h"

#include <gtest/gtest.h>

#include "tests/unit/src/main/env_guard.h"
#include "tests/unit/src/main/test_request.h"

namespace orvane {
namespace {

using testing::AnswerRecorder;
using testing::make_request;

platform::shell::InvokeAnswer answer_of(void (*body)(platform::shell::InvokeRequest&),
                                        const char* command, nlohmann::json payload) {
  auto recorder = std::make_shared<AnswerRecorder>();
  auto request = make_request(command, std::move(payload), recorder);
  body(request);
  return recorder->wait_for(1).at(0).answer;
}

TEST(SigninCommands, ArgumentsAreReadBeforeTheOwnPageCheck) {
  EXPECT_EQ(answer_of(vemra_signin_mint, "vemra_signin_mint", nlohmann::json::object()).error(),
            "invalid args `access` for command `vemra_signin_mint`: command vemra_signin_mint "
            "missing required key access");
  EXPECT_EQ(answer_of(vemra_signin_share, "vemra_signin_share", {{"ticket", 5}}).error(),
            "invalid args `ticket` for command `vemra_signin_share`: invalid type: integer `5`, "
            "expected a string");
}

TEST(SigninCommands, ForgetWithTheSwitchOffTouchesNothing) {
  testing::EnvGuard guard;
  guard.set("VEMRA_SHARED_SIGNIN", " 0\n");
  EXPECT_EQ(answer_of(vemra_signin_forget, "vemra_signin_forget", nullptr), false);
}

TEST(SigninCommands, SignedInAnswerHasNoWhiteSpace) {
  EXPECT_EQ(signed_in_answer(true).dump(), R"({"signed_in":true})");
  EXPECT_EQ(signed_in_answer(false).dump(), R"({"signed_in":false})");
}

}  // namespace
}  // namespace orvane
