// The command-argument readers on any payload: no crash; every reader answers either a value
// that matches the member it read or an error framed for its key and command.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/shell/command_args.h"

namespace {

using nlohmann::json;
namespace shell = platform::shell;

// The readers quote this name in their errors, and check_error expects to find it there.
constexpr std::string_view command = "plugin:fuzz|read";

// The abort is what makes the fuzzer report the input as a finding. The key is printed with an
// explicit length because a string_view need not end in a null.
[[noreturn]] void fail(const char* what, std::string_view key) {
  std::fprintf(stderr, "%s (key \"%.*s\")\n", what, int(key.size()), key.data());
  std::abort();
}

// A result with a value passes. For key "k" an error must begin with "invalid args `k` for command
// `plugin:fuzz|read`: "; what follows is left open.
template <class T>
void check_error(const shell::ArgResult<T>& result, std::string_view key) {
  if (result) return;
  const std::string prefix =
      "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: ";
  if (!result.error().starts_with(prefix)) fail("an error is not framed", key);
}

// Runs the readers on one key and holds their answers against a direct lookup. The member is null
// for a byte payload, so there a required reader that succeeds is a finding. A refusal passes if
// its error is framed.
void read_all(const shell::InvokeBody& payload, std::string_view key) {
  const json* object = std::get_if<json>(&payload);
  const json* member = object ? shell::json_object_get(*object, key) : nullptr;

  const auto text = shell::read_string_arg(command, payload, key);
  check_error(text, key);
  if (text && (!member || *member != *text)) fail("a string that is not the member", key);

  const auto optional_text = shell::read_optional_string_arg(command, payload, key);
  check_error(optional_text, key);
  // Checked both ways: a missing or null member must give an empty optional, and any other member
  // a text or an error.
  if (optional_text && optional_text->has_value() != (member && !member->is_null())) {
    fail("an optional string present when the member is not", key);
  }

  const auto list = shell::read_string_list_arg(command, payload, key);
  check_error(list, key);
  if (list && (!member || *member != json(*list))) fail("a list that is not the member", key);

  const auto integer = shell::read_integer_arg(command, payload, key);
  check_error(integer, key);
  // The type is tested apart from the value, because the JSON library compares 1 and 1.0 as equal.
  if (integer && (!member || !member->is_number_integer() || *member != json(*integer))) {
    fail("an integer that is not the member", key);
  }

  const auto number = shell::read_number_arg(command, payload, key);
  check_error(number, key);
  // Only the kind of the member is checked here, not the value that was read.
  if (number && (!member || !member->is_number())) fail("a number that is not the member", key);

  const auto u64 = shell::read_optional_u64_arg(command, payload, key);
  check_error(u64, key);
  // An empty optional passes whatever the member is; only a value must equal it.
  if (u64 && u64->has_value() && (!member || *member != json(**u64))) {
    fail("an unsigned integer that is not the member", key);
  }

  check_error(shell::read_optional_f64_arg(command, payload, key), key);
  const auto f32 = shell::read_optional_f32_arg(command, payload, key);
  check_error(f32, key);
  // JSON has no way to write NaN, so one could come only from the reading. An infinity passes.
  if (f32 && f32->has_value() && std::isnan(**f32)) fail("a number became NaN", key);
}

}  // namespace

// The first byte picks a byte payload (odd) or a JSON payload; the rest is the payload text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is read below, so empty input must stop here.
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    read_all(shell::InvokeBody(std::vector<std::uint8_t>(text.begin(), text.end())), "k");
    return 0;
  }
  // The last argument turns exceptions off: text that is not JSON comes back as discarded and is
  // skipped.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded()) return 0;
  const shell::InvokeBody payload(std::move(value));
  // These two keys are tried on JSON of any shape, arrays and plain numbers included.
  read_all(payload, "k");
  read_all(payload, "");
  if (const json& object = std::get<json>(payload); object.is_object()) {
    // An object's own keys reach the paths where a member exists: {"a": 5} is read with "k", ""
    // and "a", and only the last finds the 5.
    for (const auto& [key, member] : object.items()) read_all(payload, key);
  }
  return 0;
}
