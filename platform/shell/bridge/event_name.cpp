#include "platform/shell/bridge/event_name.h"

namespace platform::shell::bridge {

bool is_valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '/' && c != ':' && c != '_') return false;
  }
  return true;
}

}  // namespace platform::shell::bridge
