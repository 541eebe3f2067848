/*
 * Writes lines to standard error up to a limit per time window and counts the rest. The count is
 * reported by the next line after the window ends or by a timer, whichever comes first. Both take
 * the count and reset it, so no suppressed line is reported twice.
 */
#include "platform/shell/log_throttle.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace platform::shell {
namespace {

void report_suppressed(const ThrottledLog& log, std::size_t count) {
  // flood_report is the format string itself and must hold exactly one %zu.
  if (count > 0) std::fprintf(stderr, log.flood_report, count);
}

}  // namespace

std::size_t throttle_roll(LogThrottle& throttle, LogThrottle::Clock::time_point now) {
  // With nothing written yet, the window starts at this line.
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

void write_throttled(ThrottledLog& log, std::string_view line) {
  const auto now = LogThrottle::Clock::now();
  report_suppressed(log, throttle_roll(log.throttle, now));
  if (throttle_admit(log.throttle)) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  // Only the first suppressed line arms the timer.
  if (log.throttle.suppressed > 1) return;  // the report is already due
  // Rounded up so that the timer does not fire before the window ends.
  const auto wait =
      std::chrono::ceil<std::chrono::milliseconds>(throttle_window_end(log.throttle) - now);
  // The timer keeps a pointer to log, which must outlive it.
  g_timeout_add(
      static_cast<guint>(std::max<std::int64_t>(wait.count(), 1)),
      +[](gpointer data) {
        auto& flooded = *static_cast<ThrottledLog*>(data);
        report_suppressed(flooded, throttle_take_suppressed(flooded.throttle));
        return gboolean(G_SOURCE_REMOVE);
      },
      &log);
}

}  // namespace platform::shell
