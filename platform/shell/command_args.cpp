#include "platform/shell/command_args.h"

#include <limits>
#include <utility>
#include <variant>

namespace platform::shell {
namespace {

using nlohmann::json;

std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean " + backquoted(value.get<bool>() ? "true" : "false");
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer " + backquoted(value.dump());
    case json::value_t::number_float:
      return "floating point " + backquoted(value.dump());
    case json::value_t::string:
      return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "array";
    case json::value_t::object:
      return "object";
    case json::value_t::binary:
      return "bytes";
    case json::value_t::discarded:
      break;
  }
  return "value";
}

// An optional member: none when absent or null, else what `convert` makes of it (a value or
// the reason of the error).
template <class T, class Convert>
ArgResult<std::optional<T>> read_optional(std::string_view command, const InvokeBody& payload,
                                          std::string_view key, Convert convert) {
  ArgResult<const json*> member = read_member(command, payload, key);
  if (!member) return std::unexpected(member.error());
  if (!*member || (*member)->is_null()) return std::optional<T>();
  std::expected<T, std::string> value = convert(**member);
  if (!value) return std::unexpected(framed_arg_error(command, key, value.error()));
  return std::optional<T>(std::move(*value));
}

std::expected<std::string, std::string> to_string(const json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
  return value.get<std::string>();
}

std::expected<double, std::string> to_f64(const json& value) {
  if (!value.is_number()) return std::unexpected(invalid_type(value, "a number"));
  return value.get<double>();
}

float saturating_f32(double value) {
  constexpr double max = std::numeric_limits<float>::max();
  if (value > max) return std::numeric_limits<float>::infinity();
  if (value < -max) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

std::string backquoted(std::string_view text) {
  std::string out = "`";
  out += text;
  out += '`';
  return out;
}

std::string invalid_type(const json& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::string framed_arg_error(std::string_view command, std::string_view key,
                             std::string_view reason) {
  return "invalid args " + backquoted(key) + " for command " + backquoted(command) + ": " +
         std::string(reason);
}

const json* json_object_get(const json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  auto it = value.find(key);
  return it == value.end() ? nullptr : &*it;
}

std::expected<std::optional<std::uint64_t>, std::string> read_optional_u64(const json& value) {
  constexpr std::string_view expected = "a non-negative integer";
  switch (value.type()) {
    case json::value_t::null:
      return std::nullopt;
    case json::value_t::number_unsigned:
      return value.get<std::uint64_t>();
    case json::value_t::number_integer:
      if (value.get<std::int64_t>() < 0) {
        return std::unexpected("invalid value: " + describe(value) + ", expected " +
                               std::string(expected));
      }
      return static_cast<std::uint64_t>(value.get<std::int64_t>());
    default:
      return std::unexpected(invalid_type(value, expected));
  }
}

ArgResult<const json*> read_member(std::string_view command, const InvokeBody& payload,
                                   std::string_view key) {
  const json* value = std::get_if<json>(&payload);
  if (!value) {
    return std::unexpected(framed_arg_error(command, key,
                                            "command " + std::string(command) +
                                                " expected a value for key " + std::string(key) +
                                                " but the IPC call used a bytes payload"));
  }
  return json_object_get(*value, key);
}

ArgResult<const json*> read_required_member(std::string_view command, const InvokeBody& payload,
                                            std::string_view key) {
  ArgResult<const json*> member = read_member(command, payload, key);
  if (member && !*member) {
    return std::unexpected(framed_arg_error(
        command, key,
        "command " + std::string(command) + " missing required key " + std::string(key)));
  }
  return member;
}

ArgResult<std::string> read_string_arg(std::string_view command, const InvokeBody& payload,
                                       std::string_view key) {
  ArgResult<const json*> member = read_required_member(command, payload, key);
  if (!member) return std::unexpected(member.error());
  std::expected<std::string, std::string> text = to_string(**member);
  if (!text) return std::unexpected(framed_arg_error(command, key, text.error()));
  return text;
}

ArgResult<std::optional<std::string>> read_optional_string_arg(std::string_view command,
                                                               const InvokeBody& payload,
                                                               std::string_view key) {
  return read_optional<std::string>(command, payload, key, to_string);
}

ArgResult<std::vector<std::string>> read_string_list_arg(std::string_view command,
                                                         const InvokeBody& payload,
                                                         std::string_view key) {
  ArgResult<const json*> member = read_required_member(command, payload, key);
  if (!member) return std::unexpected(member.error());
  const json& list = **member;
  if (!list.is_array()) {
    return std::unexpected(framed_arg_error(command, key, invalid_type(list, "a list of strings")));
  }
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const json& item : list) {
    std::expected<std::string, std::string> text = to_string(item);
    if (!text) return std::unexpected(framed_arg_error(command, key, text.error()));
    out.push_back(std::move(*text));
  }
  return out;
}

ArgResult<std::int64_t> read_integer_arg(std::string_view command, const InvokeBody& payload,
                                         std::string_view key) {
  ArgResult<const json*> member = read_required_member(command, payload, key);
  if (!member) return std::unexpected(member.error());
  const json& value = **member;
  if (value.is_number_unsigned()) {
    std::uint64_t number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::unexpected(framed_arg_error(command, key, "integer out of range"));
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::unexpected(framed_arg_error(command, key, invalid_type(value, "an integer")));
}

ArgResult<double> read_number_arg(std::string_view command, const InvokeBody& payload,
                                  std::string_view key) {
  ArgResult<const json*> member = read_required_member(command, payload, key);
  if (!member) return std::unexpected(member.error());
  std::expected<double, std::string> number = to_f64(**member);
  if (!number) return std::unexpected(framed_arg_error(command, key, number.error()));
  return number;
}

ArgResult<std::optional<std::uint64_t>> read_optional_u64_arg(std::string_view command,
                                                              const InvokeBody& payload,
                                                              std::string_view key) {
  return read_optional<std::uint64_t>(
      command, payload, key, [](const json& value) -> std::expected<std::uint64_t, std::string> {
        auto number = read_optional_u64(value);
        if (!number) return std::unexpected(number.error());
        return **number;  // null was handled by read_optional
      });
}

ArgResult<std::optional<double>> read_optional_f64_arg(std::string_view command,
                                                       const InvokeBody& payload,
                                                       std::string_view key) {
  return read_optional<double>(command, payload, key, to_f64);
}

ArgResult<std::optional<float>> read_optional_f32_arg(std::string_view command,
                                                      const InvokeBody& payload,
                                                      std::string_view key) {
  return read_optional<float>(command, payload, key,
                              [](const json& value) -> std::expected<float, std::string> {
                                auto number = to_f64(value);
                                if (!number) return std::unexpected(number.error());
                                return saturating_f32(*number);
                              });
}

std::string unmanaged_state_error(std::string_view field, std::string_view command) {
  return "no managed state for field " + backquoted(field) + " of command " + backquoted(command) +
         ": nothing of its type was registered";
}

}  // namespace platform::shell
