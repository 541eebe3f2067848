#include "src/main/base64_decode.h"

#include <array>

namespace orvane {
namespace {

constexpr std::uint8_t kSkip = 0xfe;
constexpr std::uint8_t kEnd = 0xfd;
constexpr std::uint8_t kBad = 0xff;

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kBad);
  for (int i = 0; i < 26; ++i) {
    table['A' + i] = static_cast<std::uint8_t>(i);
    table['a' + i] = static_cast<std::uint8_t>(26 + i);
  }
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<std::uint8_t>(52 + i);
  table['+'] = 62;
  table['/'] = 63;
  for (unsigned char blank : {' ', '\t', '\n', '\r'}) table[blank] = kSkip;
  table['='] = kEnd;
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = make_table();

}  // namespace

std::size_t base64_decoded_capacity(std::size_t encoded_size) { return encoded_size / 4 * 3 + 3; }

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view encoded) {
  std::vector<std::uint8_t> out(base64_decoded_capacity(encoded.size()));
  const auto* in = reinterpret_cast<const unsigned char*>(encoded.data());
  const std::size_t size = encoded.size();
  std::uint8_t* write = out.data();
  std::uint32_t bits = 0;  // waiting bits, the oldest highest
  int waiting = 0;
  std::size_t i = 0;
  while (i < size) {
    // Whole groups of four symbols while nothing is waiting: the common case.
    if (waiting == 0) {
      while (i + 4 <= size) {
        const std::uint32_t a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]],
                            d = kTable[in[i + 3]];
        if ((a | b | c | d) >= 64) break;
        const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
        write[0] = static_cast<std::uint8_t>(group >> 16);
        write[1] = static_cast<std::uint8_t>(group >> 8);
        write[2] = static_cast<std::uint8_t>(group);
        write += 3;
        i += 4;
      }
      if (i >= size) break;
    }
    const std::uint8_t value = kTable[in[i++]];
    if (value == kSkip) continue;
    if (value == kEnd) break;
    if (value == kBad) return std::nullopt;
    bits = bits << 6 | value;
    waiting += 6;
    if (waiting >= 8) {
      waiting -= 8;
      *write++ = static_cast<std::uint8_t>(bits >> waiting);
      bits &= (1u << waiting) - 1;
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

}  // namespace orvane
