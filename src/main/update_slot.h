// The installer download in progress, kept in the shell's state map.
#pragma once

#include <cstdint>
#include <exception>
#include <expected>
#include <mutex>
#include <string>
#include <utility>

namespace orvane {

inline constexpr const char* kStatePoisoned = "state poisoned";

// Registered empty by the set-up step; the update commands fill it. Lock it with
// lock_update_slot to read or change the fields.
struct UpdateSlot {
  std::mutex mutex;
  std::string path;  // the file being written; empty when there is none
  std::uint64_t total = 0;
  std::uint64_t received = 0;
  // The signature trailer that a verified install cut off the file at `path`, so that a second
  // install of the same download can verify it again; empty otherwise.
  std::string cut_trailer;
  // Set when a holder of the lock ended by an exception, leaving the record half changed.
  bool poisoned = false;
};

// The slot's lock while it is held. Ending the holder's scope by an exception marks the slot
// poisoned.
class UpdateSlotLock {
 public:
  explicit UpdateSlotLock(UpdateSlot& slot)
      : slot_(&slot), lock_(slot.mutex), exceptions_(std::uncaught_exceptions()) {}
  UpdateSlotLock(UpdateSlotLock&& other) noexcept
      : slot_(std::exchange(other.slot_, nullptr)),
        lock_(std::move(other.lock_)),
        exceptions_(other.exceptions_) {}
  UpdateSlotLock& operator=(UpdateSlotLock&&) = delete;
  ~UpdateSlotLock() {
    if (slot_ && std::uncaught_exceptions() > exceptions_) slot_->poisoned = true;
  }

  UpdateSlot& operator*() const { return *slot_; }
  UpdateSlot* operator->() const { return slot_; }

 private:
  UpdateSlot* slot_;
  std::unique_lock<std::mutex> lock_;
  int exceptions_;
};

// The held lock, or kStatePoisoned (the lock is then released again).
inline std::expected<UpdateSlotLock, std::string> lock_update_slot(UpdateSlot& slot) {
  UpdateSlotLock lock(slot);
  if (slot.poisoned) return std::unexpected(kStatePoisoned);
  return lock;
}

}  // namespace orvane
