// Type-keyed map of long-lived state shared between threads.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>

namespace platform::shell {

class StateMap {
 public:
  // Inserts `value` unless a value of type T is already present (which then stays).
  // Returns true when inserted.
  template <class T>
  bool insert_if_absent(T value) {
    std::lock_guard lock(mutex_);
    return values_.try_emplace(typeid(T), std::make_shared<T>(std::move(value))).second;
  }

  // Like insert_if_absent, for types that cannot be moved (such as one holding a mutex):
  // constructs T from `args` in place.
  template <class T, class... Args>
  bool emplace_if_absent(Args&&... args) {
    std::lock_guard lock(mutex_);
    if (values_.contains(typeid(T))) return false;
    values_.emplace(typeid(T), std::make_shared<T>(std::forward<Args>(args)...));
    return true;
  }

  // The value of type T, or null when none was inserted. The value lives as long as the map;
  // T must bring its own locking if several threads change it.
  template <class T>
  std::shared_ptr<T> get() const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(typeid(T));
    if (it == values_.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace platform::shell
