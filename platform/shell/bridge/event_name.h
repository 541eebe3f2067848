// The rule for event names: letters, digits, "-", "/", ":" and "_" only, at least one.
#pragma once

#include <string_view>

namespace platform::shell::bridge {

inline constexpr const char* kInvalidEventName =
    "invalid event name: only letters, digits, '-', '/', ':' and '_' are allowed";

bool is_valid_event_name(std::string_view name);

}  // namespace platform::shell::bridge
