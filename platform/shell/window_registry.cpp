/*
 * Maps labels to shared window records, with each method holding mutex_ throughout; records are
 * handed out as shared pointers, so they outlive a removal that happens after the lock is
 * released.
 */
#include "platform/shell/window_registry.h"

#include "platform/shell/window_record.h"

namespace platform::shell::detail {

bool WindowRegistry::add(std::shared_ptr<WindowRecord> record) {
  std::lock_guard lock(mutex_);
  const std::string label = record->label;
  // On a duplicate label try_emplace leaves the existing entry in place.
  return records_.try_emplace(label, std::move(record)).second;
}

void WindowRegistry::remove(const WindowRecord& record) {
  std::lock_guard lock(mutex_);
  auto it = records_.find(record.label);
  // Comparing addresses keeps a record that add() refused from evicting the holder of its label.
  if (it != records_.end() && it->second.get() == &record) records_.erase(it);
}

std::vector<std::shared_ptr<WindowRecord>> WindowRegistry::take_all() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<WindowRecord>> taken;
  for (auto& [label, record] : records_) taken.push_back(std::move(record));
  // The moved-from entries are null, so they must go before the lock is released.
  records_.clear();
  return taken;
}

std::shared_ptr<WindowRecord> WindowRegistry::find(std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto it = records_.find(label);
  return it == records_.end() ? nullptr : it->second;
}

std::shared_ptr<WindowRecord> WindowRegistry::find_by_view(WebKitWebView* view) const {
  std::lock_guard lock(mutex_);
  for (const auto& [label, record] : records_) {
    // Records without a live view hold null, which a null argument would otherwise match.
    if (view && record->view.get() == view) return record;
  }
  return nullptr;
}

std::vector<std::shared_ptr<WindowRecord>> WindowRegistry::all() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<WindowRecord>> records;
  // Copying lets callers loop without holding the non-recursive mutex_, so they may call remove()
  // meanwhile.
  for (const auto& [label, record] : records_) records.push_back(record);
  return records;
}

bool WindowRegistry::empty() const {
  std::lock_guard lock(mutex_);
  return records_.empty();
}

}  // namespace platform::shell::detail
