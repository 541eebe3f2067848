// Percent-encode sets and byte-wise percent-encoding of UTF-8 text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::url::detail {

enum class EncodeSet : std::uint8_t {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
};

namespace encode_table {

constexpr std::uint8_t bit(EncodeSet set) { return std::uint8_t(1u << unsigned(set)); }

// One bit per set for every byte; bytes of a multi-byte UTF-8 sequence are in every set.
constexpr std::array<std::uint8_t, 256> make() {
  std::array<std::uint8_t, 256> t{};
  auto add = [&](EncodeSet set, std::string_view chars) {
    for (char c : chars) t[static_cast<unsigned char>(c)] |= bit(set);
  };
  for (unsigned b = 0; b < 256; ++b) {
    if (b < 0x20 || b > 0x7E) t[b] = 0xFF;
  }
  // Each set includes the one before it, except that the query sets do not include the
  // fragment set's '`'.
  add(EncodeSet::fragment, " \"<>`");
  add(EncodeSet::query, " \"#<>");
  add(EncodeSet::special_query, " \"#<>'");
  add(EncodeSet::path, " \"#<>?^`{}");
  add(EncodeSet::userinfo, " \"#<>?^`{}/:;=@[\\]|");
  return t;
}

inline constexpr std::array<std::uint8_t, 256> table = make();

}  // namespace encode_table

inline bool in_encode_set(EncodeSet set, unsigned char byte) {
  return (encode_table::table[byte] & encode_table::bit(set)) != 0;
}

// Appends "%XX" (upper-case hex) for the byte.
inline void append_percent_encoded_byte(std::string& out, unsigned char byte) {
  constexpr char hex[] = "0123456789ABCDEF";
  const char encoded[3] = {'%', hex[byte >> 4], hex[byte & 0xF]};
  out.append(encoded, 3);
}

// Appends the byte, percent-encoded when it is in the set. UTF-8 percent-encoding of a code
// point is the same as doing this for each of its bytes.
inline void append_encoded(std::string& out, unsigned char byte, EncodeSet set) {
  if (in_encode_set(set, byte)) {
    append_percent_encoded_byte(out, byte);
  } else {
    out.push_back(static_cast<char>(byte));
  }
}

inline void append_encoded(std::string& out, std::string_view text, EncodeSet set) {
  for (char c : text) append_encoded(out, static_cast<unsigned char>(c), set);
}

}  // namespace platform::url::detail
