// Limits on the arguments a page sends with a command, checked before they are parsed:
// the modules copy and write out JSON values recursively, so a deeply nested document would
// overflow the main thread's stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/invoke.h"

namespace platform::shell::bridge {

// Arrays and objects inside each other, the outermost counting as one.
inline constexpr std::size_t kMaxArgumentsDepth = 512;
// Generous: installer chunks travel as base64 text.
inline constexpr std::size_t kMaxArgumentsBytes = std::size_t{64} << 20;

inline constexpr const char* kArgumentsTooDeep = "the command's arguments are nested too deeply";
// Names kMaxArgumentsBytes.
inline constexpr const char* kArgumentsTooLarge = "the command's arguments are larger than 64 MiB";

// The deepest nesting of arrays and objects in JSON text; brackets inside strings (escapes
// included) do not count. Text that is no JSON gets a number too; the parser refuses it.
std::size_t json_nesting_depth(std::string_view text);

// A request body as a command's arguments: the bytes themselves when `is_bytes`, else the
// body parsed as JSON (an empty body is null), nested no deeper than kMaxArgumentsDepth.
// The body's size is the reader's to limit.
std::expected<InvokeBody, std::string> payload_from_body(std::vector<std::uint8_t> body,
                                                         bool is_bytes);

}  // namespace platform::shell::bridge
