// A page call for tests: its answer is recorded instead of reaching a page.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell/app.h"
#include "platform/shell/invoke.h"

namespace bridge_test {

struct Recorded {
  std::vector<platform::shell::InvokeAnswer> answers;
};

inline platform::shell::InvokeResponder recording_responder(std::shared_ptr<Recorded> sink) {
  return platform::shell::make_invoke_responder(
      [sink](platform::shell::InvokeAnswer answer) { sink->answers.push_back(std::move(answer)); });
}

// A request without a real window or application; for commands that use neither.
inline platform::shell::InvokeRequest make_request(std::string command,
                                                   platform::shell::InvokeBody payload,
                                                   std::shared_ptr<Recorded> sink) {
  return platform::shell::InvokeRequest{std::move(command),
                                        std::move(payload),
                                        platform::shell::WindowHandle(nullptr),
                                        platform::shell::AppHandle(nullptr),
                                        recording_responder(std::move(sink)),
                                        ""};
}

}  // namespace bridge_test
