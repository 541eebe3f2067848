// A page command as the command handler receives it, and its answer channel.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/shell/app.h"
#include "platform/shell/window.h"

namespace platform::shell {

namespace detail {
struct AnswerChannel;
}

// The arguments of a call: a JSON value, or raw bytes when the page sent a byte payload.
using InvokeBody = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// One answer to a page call: the JSON value the page's promise resolves with, or the text
// it rejects with.
using InvokeAnswer = std::expected<nlohmann::json, std::string>;

// Error text of a call whose responder was destroyed without answering.
inline constexpr const char* kInvokeUnanswered = "the command ended without an answer";

// Carries exactly one answer back to the page's pending call; usable from any thread.
// A second answer on the same channel is a fatal error of the shell (one line on standard
// error, then abort). When the last copy of an unanswered responder is destroyed, the call
// is rejected with kInvokeUnanswered, so no page call is left pending.
class InvokeResponder {
 public:
  void resolve(nlohmann::json value);  // the page's promise resolves with the value
  void reject(std::string error);      // the page's promise rejects with the text
  void answer(InvokeAnswer answer);

  explicit InvokeResponder(std::shared_ptr<detail::AnswerChannel> channel)
      : channel_(std::move(channel)) {}

 private:
  std::shared_ptr<detail::AnswerChannel> channel_;
};

// Makes a responder whose answer goes to `deliver`, called exactly once on the thread that
// answers (or that drops the last copy unanswered).
InvokeResponder make_invoke_responder(std::function<void(InvokeAnswer)> deliver);

struct InvokeRequest {
  std::string command;
  InvokeBody payload;
  WindowHandle window;  // window of the calling web view
  AppHandle app;
  InvokeResponder responder;
  // The calling page's origin as its request's Origin header gave it; "" when it gave none.
  std::string origin;
};

// Called on the main thread for every admitted command that is not a module command.
// Returns true when it takes the request (moving out of it and answering exactly once,
// now or later); false to decline, leaving the request untouched: the shell then answers
// "Command <name> not found".
using InvokeHandler = std::function<bool(InvokeRequest& request)>;

}  // namespace platform::shell
