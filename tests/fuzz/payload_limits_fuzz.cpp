// The bridge's body limits on any body: no crash or stack overflow; the nesting count matches
// the real depth of every JSON text, so a body is parsed exactly when it is valid JSON nested
// no deeper than the limit.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/shell/bridge/payload_limits.h"

namespace {

using nlohmann::json;
using platform::shell::bridge::json_nesting_depth;
using platform::shell::bridge::kMaxArgumentsDepth;
using platform::shell::bridge::payload_from_body;

// Depth of arrays and objects, the outermost counting as one, without recursion.
std::size_t real_depth(const json& value) {
  std::size_t deepest = 0;
  std::vector<std::pair<const json*, std::size_t>> pending = {{&value, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth);
    for (const json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s\n  body: \"%.*s\"\n", what, int(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto payload = payload_from_body(std::vector<std::uint8_t>(data, data + size), false);
  if (size == 0) {
    if (!payload || !std::get<json>(*payload).is_null()) fail("an empty body is not null", text);
    return 0;
  }
  // The reference reader: JSON text never holds a NUL byte (nlohmann stops at one).
  const json parsed = text.find('\0') == std::string_view::npos ? json::parse(text, nullptr, false)
                                                                : json(json::value_t::discarded);
  if (parsed.is_discarded()) {
    if (payload) fail("a body that is no JSON was accepted", text);
    return 0;
  }
  const std::size_t depth = real_depth(parsed);
  if (json_nesting_depth(text) != depth) fail("the nesting count differs from the depth", text);
  if (payload.has_value() != (depth <= kMaxArgumentsDepth)) {
    fail("the depth limit decided wrongly", text);
  }
  if (payload && std::get<json>(*payload) != parsed) fail("the parsed body differs", text);
  return 0;
}
