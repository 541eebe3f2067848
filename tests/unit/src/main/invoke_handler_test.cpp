/*
 * Exercises command dispatch with a small table of test bodies. dispatch_command looks for a row
 * with exactly the requested name; without one it returns false and leaves the request to the
 * caller. Otherwise the body runs on the calling thread before dispatch returns, or as a task on a
 * worker thread, according to its row. Bodies answer through the request's responder, and a
 * recorder keeps the answers with their threads, so the tests can check number, content and place.
 * The last test goes through invoke_handler, which takes no table.
 */
#include "src/main/invoke_handler.h"

#include <gtest/gtest.h>

#include <array>
#include <future>

#include "platform/shell/command_args.h"
#include "tests/unit/src/main/test_request.h"

namespace orvane {
namespace {

using nlohmann::json;
using platform::shell::InvokeAnswer;
using platform::shell::InvokeRequest;
using testing::AnswerRecorder;
using testing::bytes_payload;
using testing::make_request;

// Released by the test so that a task body provably answers after dispatch returned.
std::promise<void>* g_task_release = nullptr;

// Reads its arguments in the order of a speech command and answers what it read.
void speak_like(InvokeRequest& request) {
  // Each read returns on failure before the next one starts, so a request gets one answer, about
  // the first bad argument. The command name comes from the request and not from a constant,
  // because two rows of the table share this body.
  auto text = platform::shell::read_string_arg(request.command, request.payload, "text");
  if (!text) return request.responder.reject(text.error());
  auto lang = platform::shell::read_optional_string_arg(request.command, request.payload, "lang");
  if (!lang) return request.responder.reject(lang.error());
  auto rate = platform::shell::read_optional_f32_arg(request.command, request.payload, "rate");
  if (!rate) return request.responder.reject(rate.error());
  request.responder.resolve(
      {{"text", *text}, {"lang", lang->value_or("")}, {"rate", rate->value_or(1.0f)}});
}

void answer_nothing(InvokeRequest& request) { request.responder.resolve(nullptr); }

// Blocks until the test sets the promise. As an inline row it would hang, since the release comes
// only after dispatch has returned. get_future() may be called once per promise, so each call of
// this command needs a fresh one.
void answer_after_release(InvokeRequest& request) {
  g_task_release->get_future().wait();
  request.responder.resolve(true);
}

void answer_truth(InvokeRequest& request) { request.responder.resolve(false); }
void answer_text(InvokeRequest& request) { request.responder.resolve("/tmp/setup.exe"); }
void answer_number(InvokeRequest& request) { request.responder.resolve(std::uint64_t{65536}); }
void answer_object(InvokeRequest& request) { request.responder.resolve({{"signed_in", true}}); }

// The names are real commands, but the bodies are chosen for what a test needs. speak_like is
// there both inline and as a task, so argument reading can be checked on either thread.
constexpr std::array kTestTable{
    CommandRow{"tts_stop", Runs::inline_on_main_thread, answer_nothing},
    CommandRow{"tts_speak", Runs::inline_on_main_thread, speak_like},
    CommandRow{"tts_available", Runs::inline_on_main_thread, answer_truth},
    CommandRow{"vemra_update_begin", Runs::inline_on_main_thread, answer_text},
    CommandRow{"vemra_update_chunk", Runs::inline_on_main_thread, answer_number},
    CommandRow{"vemra_signin_state", Runs::inline_on_main_thread, answer_object},
    CommandRow{"vemra_window_ctl", Runs::task, speak_like},
    CommandRow{"vemra_signin_forget", Runs::task, answer_nothing},
    CommandRow{"vemra_signin_mint", Runs::task, answer_after_release},
};

TEST(DispatchCommand, DeclinedNamesLeaveTheCallUntouched) {
  // Besides unknown commands, these are near misses of tts_stop: other case, a blank at either
  // end, one letter less or more. Names are neither trimmed nor folded, and a prefix is no match.
  for (std::string_view name :
       {"kifo_devtools", "kifo_private_window", "kifo_set_options", "TTS_STOP", "Tts_stop",
        "tts_stop ", " tts_stop", "tts_sto", "tts_stopp", "", "plugin:event|listen"}) {
    auto recorder = std::make_shared<AnswerRecorder>();
    const json payload = json::parse(R"({"text":"hi"})");
    auto request = make_request(std::string(name), payload, recorder);
    EXPECT_FALSE(dispatch_command(kTestTable, request)) << name;
    EXPECT_EQ(request.command, name);
    // The payload must still be whole, so dispatch may not move anything out of the request before
    // it has found a row.
    EXPECT_EQ(std::get<json>(request.payload), payload);
    EXPECT_TRUE(recorder->answers().empty()) << name;
    // The responder was not consumed: the caller can still answer through it.
    request.responder.reject("declined");
    EXPECT_EQ(recorder->answers().size(), 1u);
  }
}

TEST(DispatchCommand, InlineIsAnsweredOnceBeforeReturning) {
  auto recorder = std::make_shared<AnswerRecorder>();
  auto request = make_request("tts_speak", json::parse(R"({"text":"salam","rate":2})"), recorder);
  ASSERT_TRUE(dispatch_command(kTestTable, request));
  // Read without waiting: an inline command has to have answered by the time dispatch returns.
  auto answers = recorder->answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
  // The request has no "lang", so the body's default "" shows up, and the integer 2 comes back as
  // a float.
  EXPECT_EQ(answers[0].answer, InvokeAnswer(json{{"text", "salam"}, {"lang", ""}, {"rate", 2.0f}}));
}

TEST(DispatchCommand, FirstUnreadableArgumentIsTheAnswer) {
  struct Case {
    std::string_view payload;
    std::string_view error;
  };
  // Each case repairs one more argument, and the error moves from text to lang to rate although
  // the later ones are bad throughout. In the last case the null lang counts as absent and so lets
  // the reading go on.
  const Case cases[] = {
      {R"({"lang":5,"rate":"x"})",
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text"},
      {R"({"text":"a","lang":5,"rate":"x"})",
       "invalid args `lang` for command `tts_speak`: invalid type: integer `5`, expected a "
       "string"},
      {R"({"text":"a","lang":null,"rate":"x"})",
       "invalid args `rate` for command `tts_speak`: invalid type: string \"x\", expected a "
       "number"},
  };
  for (const Case& c : cases) {
    auto recorder = std::make_shared<AnswerRecorder>();
    auto request = make_request("tts_speak", json::parse(c.payload), recorder);
    // True means that a row was found, not that the command succeeded; the failure is in the
    // answer.
    ASSERT_TRUE(dispatch_command(kTestTable, request));
    auto answers = recorder->answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].answer, InvokeAnswer(std::unexpected(std::string(c.error)))) << c.payload;
  }

  auto recorder = std::make_shared<AnswerRecorder>();
  // With a bytes payload reading already stops at the first argument, so the error names text.
  auto request = make_request("tts_speak", bytes_payload(), recorder);
  ASSERT_TRUE(dispatch_command(kTestTable, request));
  EXPECT_EQ(recorder->answers().at(0).answer,
            InvokeAnswer(std::unexpected(std::string(
                "invalid args `text` for command `tts_speak`: command tts_speak expected a "
                "value for key text but the IPC call used a bytes payload"))));
}

TEST(DispatchCommand, AnswerFormsReachTheResponderAsJson) {
  struct Case {
    std::string_view name;
    std::string_view json_text;
  };
  const Case cases[] = {
      {"tts_stop", "null"},
      {"tts_available", "false"},
      {"vemra_update_begin", "\"/tmp/setup.exe\""},
      {"vemra_update_chunk", "65536"},
      {"vemra_signin_state", R"({"signed_in":true})"},
  };
  for (const Case& c : cases) {
    auto recorder = std::make_shared<AnswerRecorder>();
    auto request = make_request(std::string(c.name), json::object(), recorder);
    ASSERT_TRUE(dispatch_command(kTestTable, request));
    auto answers = recorder->answers();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].answer.has_value());
    // Compares the dumped text because JSON numbers of different types can be equal: 65536.0 would
    // match 65536 as a value but not as text.
    EXPECT_EQ(answers[0].answer->dump(), c.json_text);
  }
}

TEST(DispatchCommand, CommandsWithoutArgumentsRunWhateverThePayload) {
  // The body decides whether a payload is acceptable, not dispatch, so commands that read no
  // arguments must accept all four of these.
  const platform::shell::InvokeBody payloads[] = {bytes_payload(), json::parse("[1,2]"),
                                                  json("text"), json(nullptr)};
  for (const auto& payload : payloads) {
    // One inline command and one task, so that both ways of running are covered.
    for (std::string_view name : {"tts_stop", "vemra_signin_forget"}) {
      auto recorder = std::make_shared<AnswerRecorder>();
      auto request = make_request(std::string(name), payload, recorder);
      ASSERT_TRUE(dispatch_command(kTestTable, request));
      // wait_for serves both: the inline answer is already there, while the task's may still be on
      // its way.
      auto answers = recorder->wait_for(1);
      ASSERT_EQ(answers.size(), 1u) << name;
      EXPECT_EQ(answers[0].answer, InvokeAnswer(json(nullptr))) << name;
    }
  }
}

TEST(DispatchCommand, TaskAnswersOnceAfterReturningFromAWorkerThread) {
  std::promise<void> release;
  // Must be set before dispatch, as the worker may read it at once.
  g_task_release = &release;
  auto recorder = std::make_shared<AnswerRecorder>();
  auto request = make_request("vemra_signin_mint", json::object(), recorder);
  ASSERT_TRUE(dispatch_command(kTestTable, request));
  // The body is still blocked on the promise, so this can't race with a fast worker; any answer
  // here would have come from dispatch itself.
  EXPECT_TRUE(recorder->answers().empty());
  release.set_value();
  auto answers = recorder->wait_for(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].answer, InvokeAnswer(json(true)));
  EXPECT_NE(answers[0].thread, std::this_thread::get_id());
  // The answer has arrived, and the body sends it only after its wait, so the worker is done with
  // this local promise.
  g_task_release = nullptr;
}

TEST(DispatchCommand, TaskReadsItsArgumentsOnTheWorker) {
  auto recorder = std::make_shared<AnswerRecorder>();
  auto request = make_request("vemra_window_ctl", json::parse(R"({"text":5})"), recorder);
  ASSERT_TRUE(dispatch_command(kTestTable, request));
  auto answers = recorder->wait_for(1);
  ASSERT_EQ(answers.size(), 1u);
  // The error names vemra_window_ctl although the body is the same as for tts_speak, and it
  // arrives as an answer, since dispatch had already returned true.
  EXPECT_EQ(answers[0].answer,
            InvokeAnswer(std::unexpected(std::string(
                "invalid args `text` for command `vemra_window_ctl`: invalid type: integer `5`, "
                "expected a string"))));
  EXPECT_NE(answers[0].thread, std::this_thread::get_id());
}

TEST(DispatchCommand, ManyTasksEachAnswerOnce) {
  constexpr int kCalls = 200;
  auto recorder = std::make_shared<AnswerRecorder>();
  for (int i = 0; i < kCalls; ++i) {
    // Each call carries its own number as text, so that its answer can be recognised whatever the
    // order of arrival.
    auto request = make_request("vemra_window_ctl", json{{"text", std::to_string(i)}}, recorder);
    ASSERT_TRUE(dispatch_command(kTestTable, request));
  }
  auto answers = recorder->wait_for(kCalls);
  // Exactly 200 answers here and 200 different numbers below leave no room for a lost or a doubled
  // one: a second answer to call 5 would push the total to 201 or leave another number unseen.
  ASSERT_EQ(answers.size(), std::size_t{kCalls});
  std::vector<bool> seen(kCalls);
  for (const auto& recorded : answers) {
    ASSERT_TRUE(recorded.answer.has_value());
    seen[std::stoi(recorded.answer->at("text").get<std::string>())] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kCalls);
}

// The same promise as for dispatch_command, made here by the handler itself: a name without a row
// yields false, no answer and an unchanged request, so the caller can still deal with it.
TEST(InvokeHandler, DeclinesNamesWithoutARowAndLeavesTheRequestUntouched) {
  for (std::string_view name :
       {"kifo_devtools", "kifo_private_window", "kifo_set_options", "TTS_STOP", "tts_stop ", ""}) {
    auto recorder = std::make_shared<AnswerRecorder>();
    auto request = make_request(std::string(name), json::parse(R"({"text":"hi"})"), recorder);
    EXPECT_FALSE(invoke_handler(request)) << name;
    EXPECT_EQ(request.command, name);
    EXPECT_EQ(std::get<json>(request.payload), json::parse(R"({"text":"hi"})"));
    EXPECT_TRUE(recorder->answers().empty()) << name;
  }
}

}  // namespace
}  // namespace orvane
