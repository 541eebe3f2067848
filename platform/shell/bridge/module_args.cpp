#include "platform/shell/bridge/module_args.h"

#include <cstdint>
#include <variant>

namespace platform::shell::bridge {
namespace {

using nlohmann::json;

std::string backquoted(std::string_view text) {
  std::string out = "`";
  out += text;
  out += '`';
  return out;
}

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
    default:
      return "value";
  }
}

// The member `key`, which must be present and not null.
ArgResult<const json*> required_member(const ModuleCall& call, std::string_view key) {
  ArgResult<const json*> member = read_member(call, key);
  if (member && !*member) {
    return std::unexpected(framed_arg_error(
        call, key,
        "command " + std::string(call.command) + " missing required key " + std::string(key)));
  }
  return member;
}

}  // namespace

std::string invalid_type(const json& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::string framed_arg_error(const ModuleCall& call, std::string_view key,
                             std::string_view reason) {
  return "invalid args " + backquoted(key) + " for command " + backquoted(call.command) + ": " +
         std::string(reason);
}

ArgResult<const json*> read_member(const ModuleCall& call, std::string_view key) {
  const json* payload = std::get_if<json>(&call.payload);
  if (!payload) {
    return std::unexpected(framed_arg_error(call, key,
                                            "command " + std::string(call.command) +
                                                " expected a value for key " + std::string(key) +
                                                " but the IPC call used a bytes payload"));
  }
  if (!payload->is_object()) return nullptr;
  auto it = payload->find(key);
  return it == payload->end() ? nullptr : &*it;
}

ArgResult<std::string> read_string_arg(const ModuleCall& call, std::string_view key) {
  ArgResult<const json*> member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  if (!(*member)->is_string()) {
    return std::unexpected(framed_arg_error(call, key, invalid_type(**member, "a string")));
  }
  return (*member)->get<std::string>();
}

ArgResult<std::optional<std::string>> read_optional_string_arg(const ModuleCall& call,
                                                               std::string_view key) {
  ArgResult<const json*> member = read_member(call, key);
  if (!member) return std::unexpected(member.error());
  if (!*member || (*member)->is_null()) return std::optional<std::string>();
  if (!(*member)->is_string()) {
    return std::unexpected(framed_arg_error(call, key, invalid_type(**member, "a string")));
  }
  return std::optional<std::string>((*member)->get<std::string>());
}

ArgResult<std::vector<std::string>> read_string_list_arg(const ModuleCall& call,
                                                         std::string_view key) {
  ArgResult<const json*> member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  const json& list = **member;
  if (!list.is_array()) {
    return std::unexpected(framed_arg_error(call, key, invalid_type(list, "a list of strings")));
  }
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const json& item : list) {
    if (!item.is_string()) {
      return std::unexpected(framed_arg_error(call, key, invalid_type(item, "a string")));
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

ArgResult<std::int64_t> read_integer_arg(const ModuleCall& call, std::string_view key) {
  ArgResult<const json*> member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  const json& value = **member;
  if (value.is_number_unsigned()) {
    std::uint64_t number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT64_MAX)) {
      return std::unexpected(framed_arg_error(call, key, "integer out of range"));
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::unexpected(framed_arg_error(call, key, invalid_type(value, "an integer")));
}

ArgResult<double> read_number_arg(const ModuleCall& call, std::string_view key) {
  ArgResult<const json*> member = required_member(call, key);
  if (!member) return std::unexpected(member.error());
  if (!(*member)->is_number()) {
    return std::unexpected(framed_arg_error(call, key, invalid_type(**member, "a number")));
  }
  return (*member)->get<double>();
}

}  // namespace platform::shell::bridge
