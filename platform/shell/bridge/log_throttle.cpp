#include "platform/shell/bridge/log_throttle.h"

#include <utility>

namespace platform::shell::bridge {

std::size_t throttle_roll(LogThrottle& throttle, LogThrottle::Clock::time_point now) {
  if (throttle.written > 0 && now < throttle_window_end(throttle)) return 0;
  std::size_t suppressed = throttle_take_suppressed(throttle);
  throttle.window_start = now;
  throttle.written = 0;
  return suppressed;
}

bool throttle_admit(LogThrottle& throttle) {
  if (throttle.written < kLinesPerSecond) {
    ++throttle.written;
    return true;
  }
  ++throttle.suppressed;
  return false;
}

std::size_t throttle_take_suppressed(LogThrottle& throttle) {
  return std::exchange(throttle.suppressed, 0);
}

}  // namespace platform::shell::bridge
