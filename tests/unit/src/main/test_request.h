// A command request whose answer is recorded instead of reaching a page.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/invoke.h"

namespace orvane::testing {

struct RecordedAnswer {
  platform::shell::InvokeAnswer answer;
  std::thread::id thread;
};

class AnswerRecorder {
 public:
  void record(platform::shell::InvokeAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back({std::move(answer), std::this_thread::get_id()});
    changed_.notify_all();
  }

  std::vector<RecordedAnswer> answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
  }

  // Waits until `count` answers are recorded; bounded, so that a hang fails the test.
  std::vector<RecordedAnswer> wait_for(std::size_t count) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return answers_.size() >= count; });
    return answers_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<RecordedAnswer> answers_;
};

inline platform::shell::InvokeRequest make_request(std::string command,
                                                   platform::shell::InvokeBody payload,
                                                   std::shared_ptr<AnswerRecorder> recorder) {
  return platform::shell::InvokeRequest{
      .command = std::move(command),
      .payload = std::move(payload),
      .window = platform::shell::WindowHandle(nullptr),
      .app = platform::shell::AppHandle(nullptr),
      .responder =
          platform::shell::make_invoke_responder([recorder](platform::shell::InvokeAnswer answer) {
            recorder->record(std::move(answer));
          }),
  };
}

// A request whose answer is dropped; for the argument readers, which never answer.
inline platform::shell::InvokeRequest make_request(std::string command,
                                                   std::string_view payload_json) {
  return make_request(std::move(command), nlohmann::json::parse(payload_json),
                      std::make_shared<AnswerRecorder>());
}

inline platform::shell::InvokeBody bytes_payload() { return std::vector<std::uint8_t>{1, 2, 3}; }

}  // namespace orvane::testing
