// The one-shot channel behind InvokeResponder.
#pragma once

#include <atomic>
#include <functional>

#include "platform/shell/invoke.h"

namespace platform::shell::detail {

// Shared by every copy of one responder. The first answer goes to `deliver`; a second one
// aborts the process. Destroyed unanswered, it delivers kInvokeUnanswered as an error.
struct AnswerChannel {
  explicit AnswerChannel(std::function<void(InvokeAnswer)> deliver) : deliver(std::move(deliver)) {}
  ~AnswerChannel();
  AnswerChannel(const AnswerChannel&) = delete;
  AnswerChannel& operator=(const AnswerChannel&) = delete;

  void answer(InvokeAnswer answer);

  std::atomic<bool> answered{false};
  std::function<void(InvokeAnswer)> deliver;
};

}  // namespace platform::shell::detail
