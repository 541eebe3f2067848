// Readers of a page command's arguments, shared by the built-in modules and the command
// handler. Each answers the value or the error text that ends the command.
//
// Named arguments are members of the payload object with exactly this key. A payload that
// is JSON but not an object has no members; a byte payload fails every named argument.
// Their errors read "invalid args `<key>` for command `<command>`: <reason>".
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/shell/invoke.h"
#include "platform/shell/state_map.h"

namespace platform::shell {

template <class T>
using ArgResult = std::expected<T, std::string>;

// The member `key` of a JSON object; null when absent or when `value` is not an object.
const nlohmann::json* json_object_get(const nlohmann::json& value, std::string_view key);

// Null gives none, a non-negative integer its value. A negative integer, any floating-point
// number (1.0 included: the JSON text decides, not the value) or another type gives the
// reason of the error.
std::expected<std::optional<std::uint64_t>, std::string> read_optional_u64(
    const nlohmann::json& value);

// The payload member `key`; null when absent.
ArgResult<const nlohmann::json*> read_member(std::string_view command, const InvokeBody& payload,
                                             std::string_view key);
// The payload member `key`, which must be present (it may be null).
ArgResult<const nlohmann::json*> read_required_member(std::string_view command,
                                                      const InvokeBody& payload,
                                                      std::string_view key);

// Required JSON string; absent, null or another type is an error.
ArgResult<std::string> read_string_arg(std::string_view command, const InvokeBody& payload,
                                       std::string_view key);
// JSON string; absent or null gives none.
ArgResult<std::optional<std::string>> read_optional_string_arg(std::string_view command,
                                                               const InvokeBody& payload,
                                                               std::string_view key);
// Required JSON array of strings.
ArgResult<std::vector<std::string>> read_string_list_arg(std::string_view command,
                                                         const InvokeBody& payload,
                                                         std::string_view key);
// Required JSON integer in [INT64_MIN, INT64_MAX].
ArgResult<std::int64_t> read_integer_arg(std::string_view command, const InvokeBody& payload,
                                         std::string_view key);
// Required JSON number of any kind.
ArgResult<double> read_number_arg(std::string_view command, const InvokeBody& payload,
                                  std::string_view key);
// Non-negative JSON integer as read_optional_u64; absent gives none.
ArgResult<std::optional<std::uint64_t>> read_optional_u64_arg(std::string_view command,
                                                              const InvokeBody& payload,
                                                              std::string_view key);
// Any JSON number; absent or null gives none.
ArgResult<std::optional<double>> read_optional_f64_arg(std::string_view command,
                                                       const InvokeBody& payload,
                                                       std::string_view key);
// Any JSON number, rounded to float; beyond float's range it becomes an infinity.
ArgResult<std::optional<float>> read_optional_f32_arg(std::string_view command,
                                                      const InvokeBody& payload,
                                                      std::string_view key);

// `text` between backquotes.
std::string backquoted(std::string_view text);
// Reason for a member whose type does not fit: "invalid type: <what>, expected <what>".
std::string invalid_type(const nlohmann::json& value, std::string_view expected);
std::string framed_arg_error(std::string_view command, std::string_view key,
                             std::string_view reason);

// Error text of read_managed_state when nothing of the type is registered.
std::string unmanaged_state_error(std::string_view field, std::string_view command);

// The state of type T registered in the application's state map, read for the command's
// field `field` (such as `slot`).
template <class T>
ArgResult<std::shared_ptr<T>> read_managed_state(const StateMap& state, std::string_view field,
                                                 std::string_view command) {
  std::shared_ptr<T> value = state.get<T>();
  if (!value) return std::unexpected(unmanaged_state_error(field, command));
  return value;
}

}  // namespace platform::shell
