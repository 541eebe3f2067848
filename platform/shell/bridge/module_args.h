// Readers of a module command's named arguments. An error reads
// "invalid args `<key>` for command `<command>`: <reason>".
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/shell/bridge/module.h"

namespace platform::shell::bridge {

template <class T>
using ArgResult = std::expected<T, std::string>;

// The payload member `key`: null when absent (or the payload is not an object); an error
// for a byte payload.
ArgResult<const nlohmann::json*> read_member(const ModuleCall& call, std::string_view key);

ArgResult<std::string> read_string_arg(const ModuleCall& call, std::string_view key);
// Absent or null gives none.
ArgResult<std::optional<std::string>> read_optional_string_arg(const ModuleCall& call,
                                                               std::string_view key);
// A JSON array of strings.
ArgResult<std::vector<std::string>> read_string_list_arg(const ModuleCall& call,
                                                         std::string_view key);
// A JSON integer in [INT64_MIN, INT64_MAX].
ArgResult<std::int64_t> read_integer_arg(const ModuleCall& call, std::string_view key);
// Any JSON number.
ArgResult<double> read_number_arg(const ModuleCall& call, std::string_view key);

// Error text for a member whose type does not fit: "invalid type: <what>, expected <what>".
std::string invalid_type(const nlohmann::json& value, std::string_view expected);
std::string framed_arg_error(const ModuleCall& call, std::string_view key, std::string_view reason);

}  // namespace platform::shell::bridge
