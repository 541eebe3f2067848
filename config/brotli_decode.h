// Decoding of Brotli (RFC 7932) streams.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace config {

// The bytes decoded as exactly one complete Brotli stream into a new buffer; nothing when
// the stream is malformed, ends early or is followed by further bytes.
std::optional<std::vector<std::uint8_t>> decode_brotli(std::span<const std::uint8_t> stream);

}  // namespace config
