// A page command as the command handler receives it, and its answer channel.
#pragma once

#include <cstdint>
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

// Carries exactly one answer back to the page's pending call; usable from any thread.
// A second answer on the same channel is a fatal error of the shell.
class InvokeResponder {
 public:
  void resolve(nlohmann::json value);  // the page's promise resolves with the value
  void reject(std::string error);      // the page's promise rejects with the text

  explicit InvokeResponder(std::shared_ptr<detail::AnswerChannel> channel)
      : channel_(std::move(channel)) {}

 private:
  std::shared_ptr<detail::AnswerChannel> channel_;
};

struct InvokeRequest {
  std::string command;
  InvokeBody payload;
  WindowHandle window;  // window of the calling web view
  AppHandle app;
  InvokeResponder responder;
};

// Called on the main thread for every admitted command that is not a module command.
// Returns true when it takes the request (moving out of it and answering exactly once,
// now or later); false to decline, leaving the request untouched: the shell then answers
// "Command <name> not found".
using InvokeHandler = std::function<bool(InvokeRequest& request)>;

}  // namespace platform::shell
