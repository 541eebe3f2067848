// The newest sign-out stamp this process has acted on or taken as seen, shared by the start-up
// sign-in, the signed-out watcher and the sign-in page commands.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvane {

// Wall-clock milliseconds since the Unix epoch; 0 until first written. Every access is
// sequentially consistent. Writers replace the value outright with mark_signed_out_seen (a
// swap, never a compare-and-swap); the watcher compares a fresh stamp against it.
extern std::atomic<std::int64_t> last_signed_out_seen;

inline void mark_signed_out_seen(std::int64_t stamp) {
  last_signed_out_seen.exchange(stamp, std::memory_order_seq_cst);
}

}  // namespace orvane
