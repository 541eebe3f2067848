/*
 * Carries one command's result from whichever responder copy speaks first to the function given at
 * creation. The flag decides who delivers: an answer, or the destructor once no copy is left.
 */
#include "platform/shell/bridge/answer_channel.h"

#include <cstdio>
#include <cstdlib>

namespace platform::shell {
namespace detail {

namespace {

[[noreturn]] void fail_second_answer() {
  std::fputs("fatal: a page command was answered twice\n", stderr);
  std::abort();
}

}  // namespace

AnswerChannel::~AnswerChannel() {
  if (!answered.exchange(true)) deliver(std::unexpected(std::string(kInvokeUnanswered)));
}

void AnswerChannel::answer(InvokeAnswer value) {
  // The atomic exchange lets just one of two racing threads see false; the other aborts before
  // touching deliver.
  if (answered.exchange(true)) fail_second_answer();
  // Released now, so captured resources (the WebKit request) go with the answer.
  std::function<void(InvokeAnswer)> target = std::move(deliver);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  deliver = nullptr;
  target(std::move(value));
}

}  // namespace detail

void InvokeResponder::answer(InvokeAnswer value) {
  if (!channel_) detail::fail_second_answer();  // moved-from: its answer went elsewhere
  channel_->answer(std::move(value));
}

void InvokeResponder::resolve(nlohmann::json value) { answer(std::move(value)); }

void InvokeResponder::reject(std::string error) { answer(std::unexpected(std::move(error))); }

InvokeResponder make_invoke_responder(std::function<void(InvokeAnswer)> deliver) {
  return InvokeResponder(std::make_shared<detail::AnswerChannel>(std::move(deliver)));
}

}  // namespace platform::shell
