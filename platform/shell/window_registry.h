// The windows of the application by label.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <webkit2/webkit2.h>

namespace platform::shell::detail {

struct WindowRecord;

// Thread-safe. A label stays taken from registration until its window is destroyed.
class WindowRegistry {
 public:
  // False when a window is already registered under the record's label.
  bool add(std::shared_ptr<WindowRecord> record);
  // Removes `record` if it is the one registered under its label.
  void remove(const WindowRecord& record);
  // Removes every record and returns them.
  std::vector<std::shared_ptr<WindowRecord>> take_all();

  std::shared_ptr<WindowRecord> find(std::string_view label) const;
  // Main thread only: the record whose web view this is.
  std::shared_ptr<WindowRecord> find_by_view(WebKitWebView* view) const;
  std::vector<std::shared_ptr<WindowRecord>> all() const;
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<WindowRecord>, std::less<>> records_;
};

}  // namespace platform::shell::detail
