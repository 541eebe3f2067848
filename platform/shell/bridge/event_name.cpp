#include "platform/shell/bridge/event_name.h"

namespace platform::shell::bridge {

const char* event_name_error(std::string_view name) {
  if (name.size() > kMaxEventNameBytes) return kEventNameTooLong;
  if (name.empty()) return kInvalidEventName;
  for (char c : name) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '/' && c != ':' && c != '_') {
      return kInvalidEventName;
    }
  }
  return nullptr;
}

}  // namespace platform::shell::bridge
