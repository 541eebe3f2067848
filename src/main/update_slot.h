// The installer download in progress, kept in the shell's state map.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace orvane {

// Registered empty by the set-up step; the update commands fill it. Lock `mutex` to read or
// change the fields.
struct UpdateSlot {
  std::mutex mutex;
  std::string path;  // the file being written; empty when there is none
  std::uint64_t total = 0;
  std::uint64_t received = 0;
};

}  // namespace orvane
