// The rule for event names: letters, digits, "-", "/", ":" and "_" only, at least one, and
// at most kMaxEventNameBytes of them.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::shell::bridge {

inline constexpr std::size_t kMaxEventNameBytes = 256;

inline constexpr const char* kInvalidEventName =
    "invalid event name: only letters, digits, '-', '/', ':' and '_' are allowed";
// Names kMaxEventNameBytes.
inline constexpr const char* kEventNameTooLong =
    "invalid event name: at most 256 characters are allowed";

// Null for a valid name, else the text that refuses it.
const char* event_name_error(std::string_view name);

inline bool is_valid_event_name(std::string_view name) { return !event_name_error(name); }

}  // namespace platform::shell::bridge
