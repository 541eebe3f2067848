#include "platform/shell/bridge/payload_limits.h"

#include <algorithm>

namespace platform::shell::bridge {

std::size_t json_nesting_depth(std::string_view text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::expected<InvokeBody, std::string> payload_from_body(std::vector<std::uint8_t> body,
                                                         bool is_bytes) {
  if (is_bytes) return InvokeBody(std::move(body));
  if (body.empty()) return InvokeBody(nlohmann::json());
  std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  if (json_nesting_depth(text) > kMaxArgumentsDepth)
    return std::unexpected(std::string(kArgumentsTooDeep));
  // The JSON reader takes a NUL byte for the end of the text; JSON text never holds one.
  nlohmann::json value = text.find('\0') == std::string_view::npos
                             ? nlohmann::json::parse(text, nullptr, false)
                             : nlohmann::json(nlohmann::json::value_t::discarded);
  if (value.is_discarded())
    return std::unexpected(std::string("the command's arguments are not valid JSON"));
  return InvokeBody(std::move(value));
}

}  // namespace platform::shell::bridge
