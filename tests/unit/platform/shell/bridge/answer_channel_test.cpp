/*
 * Checks that a page call gets one answer, whichever copy of its responder gives it and on
 * whichever thread. Each recording test builds a responder that writes into a shared Recorded,
 * lets it resolve, reject or go out of scope, then reads the record. The death tests expect the
 * process to end when an answer is given twice or through a moved-from responder.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/shell/invoke.h"
#include "test_request.h"

namespace {

using bridge_test::Recorded;
using bridge_test::recording_responder;
using platform::shell::InvokeResponder;

TEST(AnswerChannel, DeliversTheFirstAnswerOnceWhicheverCopyGivesIt) {
  auto sink = std::make_shared<Recorded>();
  {
    // Both copies are gone before the check, so a rejection sent on destruction would show up as a
    // second answer.
    InvokeResponder responder = recording_responder(sink);
    InvokeResponder copy = responder;
    copy.resolve("1.0.0");
  }
  ASSERT_EQ(sink->answers.size(), 1u);
  EXPECT_EQ(sink->answers[0], nlohmann::json("1.0.0"));
}

TEST(AnswerChannel, RejectCarriesTheText) {
  auto sink = std::make_shared<Recorded>();
  recording_responder(sink).reject("Command x not found");
  ASSERT_EQ(sink->answers.size(), 1u);
  EXPECT_EQ(sink->answers[0].error(), "Command x not found");
}

TEST(AnswerChannel, DroppingAnUnansweredResponderRejectsTheCall) {
  auto sink = std::make_shared<Recorded>();
  {
    InvokeResponder responder = recording_responder(sink);
  }
  ASSERT_EQ(sink->answers.size(), 1u);
  EXPECT_EQ(sink->answers[0].error(), platform::shell::kInvokeUnanswered);
}

TEST(AnswerChannel, AnswersFromAnotherThreadArriveOnce) {
  auto sink = std::make_shared<Recorded>();
  InvokeResponder responder = recording_responder(sink);
  std::thread worker([responder]() mutable { responder.resolve(7); });
  worker.join();
  // Assigning over the responder drops this thread's copy, which must not add a rejection after
  // the worker's 7.
  responder = recording_responder(std::make_shared<Recorded>());
  ASSERT_EQ(sink->answers.size(), 1u);
  EXPECT_EQ(sink->answers[0], nlohmann::json(7));
}

TEST(AnswerChannelDeathTest, SecondAnswerAborts) {
  // In this style the child process runs the test from the start instead of continuing from a
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        InvokeResponder responder = recording_responder(std::make_shared<Recorded>());
        responder.resolve(nullptr);
        responder.reject("again");
      },
      "answered twice");
}

TEST(AnswerChannelDeathTest, AnswerOnAMovedFromResponderAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        InvokeResponder responder = recording_responder(std::make_shared<Recorded>());
        InvokeResponder taken = std::move(responder);
        responder.resolve(nullptr);  // NOLINT(bugprone-use-after-move): the point of the test
      },
      "answered twice");
}

}  // namespace
