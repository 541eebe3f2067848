// The tolerant base64 decoder of installer chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane {

// Room the decoder needs for `encoded_size` bytes of input: a quarter of it, times three,
// plus three.
std::size_t base64_decoded_capacity(std::size_t encoded_size);

// Standard alphabet ("+" and "/"). Blank, tab, line feed and carriage return are skipped
// wherever they stand; the first "=" ends the input; leftover bits (fewer than 8) are
// dropped, so padding is optional. Any other byte gives none. The result is allocated once,
// with base64_decoded_capacity bytes.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view encoded);

}  // namespace orvane
