/*
 * Checks how window control requests are turned into operations or refused. The name tests call
 * window_ctl_op directly, while the command tests send a payload through vemra_window_ctl and
 * compare the recorded answer. Only payloads that must be refused are sent, because the requests
 * carry no real window.
 */
#include "src/main/window_commands.h"

#include <gtest/gtest.h>

#include "tests/unit/src/main/test_request.h"

namespace orvane {
namespace {

using nlohmann::json;
using platform::shell::InvokeAnswer;
using testing::AnswerRecorder;
using testing::bytes_payload;
using testing::make_request;

TEST(WindowCtlOp, NamesAreExact) {
  EXPECT_EQ(window_ctl_op("size"), WindowCtlOp::size);
  EXPECT_EQ(window_ctl_op("close"), WindowCtlOp::close);
  EXPECT_EQ(window_ctl_op("front"), WindowCtlOp::front);
  EXPECT_EQ(window_ctl_op("framed"), WindowCtlOp::framed);
  EXPECT_EQ(window_ctl_op("frameless"), WindowCtlOp::frameless);
  EXPECT_EQ(window_ctl_op("maximize"), WindowCtlOp::maximize);
  EXPECT_EQ(window_ctl_op("fullscreen"), WindowCtlOp::fullscreen);
  // Matching ignores neither case nor blanks. The last entry is five bytes long with a trailing
  // NUL, so a comparison that stopped at the NUL would wrongly accept it as "size".
  for (std::string_view name : std::initializer_list<std::string_view>{
           "Size", "SIZE", " size", "size ", "", "maximise", "full screen", "unmaximize",
           std::string_view("size\0", 5)}) {
    EXPECT_FALSE(window_ctl_op(name)) << name;
  }
}

// The calling window of these requests is a null handle: touching it would crash, so an
// answer proves that the window was left alone.
InvokeAnswer answer_of(platform::shell::InvokeBody payload) {
  auto recorder = std::make_shared<AnswerRecorder>();
  auto request = make_request("vemra_window_ctl", std::move(payload), recorder);
  vemra_window_ctl(request);
  // The answers are read without waiting, so the command has to answer before it returns.
  auto answers = recorder->answers();
  EXPECT_EQ(answers.size(), 1u);
  // EXPECT_EQ lets the function go on after a mismatch, so the empty case needs its own way out
  // before answers[0].
  return answers.empty() ? InvokeAnswer() : answers[0].answer;
}

TEST(VemraWindowCtl, BadArgumentsAndUnknownOpsLeaveTheWindowAlone) {
  const std::string unknown(kUnknownWindowCtlOp);
  struct Case {
    std::string_view payload;
    std::string error;
  };
  // The order of checks shows in the last row: the op "nope" is unknown, yet the error names
  // `width`, so argument types are checked before the op is looked up. With a valid width, as in
  // the "toggle" row, the unknown op is reported. A JSON array counts as lacking the key.
  const Case cases[] = {
      {R"({"op":"Size"})", unknown},
      {R"({"op":" size"})", unknown},
      {R"({"op":""})", unknown},
      {R"({"op":"toggle","width":800})", unknown},
      {R"({})",
       "invalid args `op` for command `vemra_window_ctl`: command vemra_window_ctl missing "
       "required key op"},
      {R"({"op":null})",
       "invalid args `op` for command `vemra_window_ctl`: invalid type: null, expected a string"},
      {R"([1,2])",
       "invalid args `op` for command `vemra_window_ctl`: command vemra_window_ctl missing "
       "required key op"},
      {R"({"op":"close","width":"wide"})",
       "invalid args `width` for command `vemra_window_ctl`: invalid type: string \"wide\", "
       "expected a number"},
      {R"({"op":"maximize","height":true})",
       "invalid args `height` for command `vemra_window_ctl`: invalid type: boolean `true`, "
       "expected a number"},
      {R"({"op":"nope","width":[1]})",
       "invalid args `width` for command `vemra_window_ctl`: invalid type: array, expected a "
       "number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_of(json::parse(c.payload)), InvokeAnswer(std::unexpected(c.error)))
        << c.payload;
  }
  // A bytes payload has no keys at all and gets its own message, not the one for a missing key.
  EXPECT_EQ(answer_of(bytes_payload()),
            InvokeAnswer(std::unexpected(std::string(
                "invalid args `op` for command `vemra_window_ctl`: command vemra_window_ctl "
                "expected a value for key op but the IPC call used a bytes payload"))));
}

}  // namespace
}  // namespace orvane
