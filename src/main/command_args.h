// Readers of a page command's arguments. Each answers the value or the error text that
// ends the command; bodies read their arguments in order and stop at the first error.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/shell/app.h"
#include "platform/shell/invoke.h"
#include "platform/shell/state_map.h"
#include "platform/shell/window.h"

namespace orvane {

template <class T>
using ArgResult = std::expected<T, std::string>;

// The member `key` of a JSON object; null when absent or when `value` is not an object.
const nlohmann::json* json_object_get(const nlohmann::json& value, std::string_view key);

// Null gives none, a non-negative integer its value. A negative integer, any floating-point
// number (1.0 included: the JSON text decides, not the value) or another type gives the
// reason of the error.
std::expected<std::optional<std::uint64_t>, std::string> read_optional_u64(
    const nlohmann::json& value);

// Named arguments: the member of the payload object with exactly this key. A payload that
// is JSON but not an object has no members; a byte payload fails every named argument.
// Errors read "invalid args `<key>` for command `<command>`: <reason>".

// Required JSON string; absent, null or another type is an error.
ArgResult<std::string> read_string_arg(const platform::shell::InvokeRequest& request,
                                       std::string_view key);
// JSON string; absent or null gives none.
ArgResult<std::optional<std::string>> read_optional_string_arg(
    const platform::shell::InvokeRequest& request, std::string_view key);
// Non-negative JSON integer as read_optional_u64; absent gives none.
ArgResult<std::optional<std::uint64_t>> read_optional_u64_arg(
    const platform::shell::InvokeRequest& request, std::string_view key);
// Any JSON number; absent or null gives none.
ArgResult<std::optional<double>> read_optional_f64_arg(
    const platform::shell::InvokeRequest& request, std::string_view key);
// Any JSON number, rounded to float; beyond float's range it becomes an infinity.
ArgResult<std::optional<float>> read_optional_f32_arg(const platform::shell::InvokeRequest& request,
                                                      std::string_view key);

// Arguments without a key. In this shell every web view is its window's own, so the
// calling window always reads.
platform::shell::WindowHandle read_calling_window_arg(
    const platform::shell::InvokeRequest& request);
platform::shell::AppHandle read_app_handle_arg(const platform::shell::InvokeRequest& request);

// Error text of read_managed_state when nothing of the type is registered.
std::string unmanaged_state_error(std::string_view field, std::string_view command);

// The state of type T registered in the application's state map, read for the command's
// field `field` (such as `slot`).
template <class T>
ArgResult<std::shared_ptr<T>> read_managed_state(const platform::shell::StateMap& state,
                                                 std::string_view field, std::string_view command) {
  std::shared_ptr<T> value = state.get<T>();
  if (!value) return std::unexpected(unmanaged_state_error(field, command));
  return value;
}

}  // namespace orvane
