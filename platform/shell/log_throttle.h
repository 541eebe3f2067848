// Keeps a flood of like log lines short: the first few of each second are written, the
// rest only counted, and the count is written once when the second is over.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace platform::shell {

inline constexpr std::size_t kLinesPerSecond = 5;

struct LogThrottle {
  using Clock = std::chrono::steady_clock;
  Clock::time_point window_start{};
  std::size_t written = 0;     // lines written in the current second
  std::size_t suppressed = 0;  // lines counted instead, not yet reported
};

// The end of the current second.
inline LogThrottle::Clock::time_point throttle_window_end(const LogThrottle& throttle) {
  return throttle.window_start + std::chrono::seconds(1);
}

// How many lines were suppressed in a second that is over by `now` (a new second then
// starts at `now`); 0 while the second goes on.
std::size_t throttle_roll(LogThrottle& throttle, LogThrottle::Clock::time_point now);

// True when the line may be written; otherwise it is counted as suppressed.
bool throttle_admit(LogThrottle& throttle);

// The suppressed count, reset to 0.
std::size_t throttle_take_suppressed(LogThrottle& throttle);

// One kind of log line whose floods are kept short. Main thread only; lives as long as the
// process.
struct ThrottledLog {
  LogThrottle throttle;
  const char* flood_report;  // the count line, a printf format with one %zu
};

// Writes `line` and a line end to standard error, or counts it; the count of a flooded second
// is written once, when the second is over.
void write_throttled(ThrottledLog& log, std::string_view line);

}  // namespace platform::shell
