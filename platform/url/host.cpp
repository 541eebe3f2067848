#include "platform/url/host.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/common/unicode_text.h"
#include "platform/url/idna.h"
#include "platform/url/percent_encode.h"

namespace platform::url::detail {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned hex_value(char c) {
  if (is_digit(c)) return unsigned(c - '0');
  if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
  return unsigned(c - 'A' + 10);
}

// Forbidden host code points: NUL, tab, LF, CR, space and # / : < > ? @ [ \ ] ^ |.
constexpr std::array<bool, 256> forbidden_host_code_points = [] {
  std::array<bool, 256> table{};
  for (char c : std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17)) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}();

bool is_forbidden_host_code_point(unsigned char c) { return forbidden_host_code_points[c]; }

bool is_forbidden_domain_code_point(unsigned char c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

void append_decimal(std::string& out, std::uint32_t n) {
  char digits[10];
  int len = 0;
  do {
    digits[len++] = char('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (len > 0) out.push_back(digits[--len]);
}

// Percent-decoding of a byte sequence.
std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && is_hex(input[i + 1]) && is_hex(input[i + 2])) {
      out.push_back(char(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2])));
      i += 2;
    } else {
      out.push_back(input[i]);
    }
  }
  return out;
}

// ---- IPv4 ----

// Values above this are all out of range alike; saturating keeps long digit runs finite.
constexpr std::uint64_t ipv4_number_cap = std::uint64_t(1) << 40;

struct Ipv4Number {
  std::uint64_t value = 0;
  bool failure = true;
};

// IPv4 number parser (the validation-error flag is not needed).
Ipv4Number parse_ipv4_number(std::string_view input) {
  // Step 1: the empty string fails.
  if (input.empty()) return {};
  unsigned radix = 10;
  // Steps 4-5: "0x"/"0X" means hexadecimal, a leading "0" octal.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // Step 6: nothing left is zero.
  if (input.empty()) return {0, false};
  // Steps 7-8: every code point must be a radix-R digit.
  std::uint64_t value = 0;
  for (char c : input) {
    unsigned digit = 0;
    if (radix == 16) {
      if (!is_hex(c)) return {};
      digit = hex_value(c);
    } else {
      if (!is_digit(c) || unsigned(c - '0') >= radix) return {};
      digit = unsigned(c - '0');
    }
    value = value * radix + digit;
    if (value > ipv4_number_cap) value = ipv4_number_cap;
  }
  return {value, false};
}

// Ends in a number checker.
bool ends_in_a_number(std::string_view input) {
  // Steps 2-3: strictly split on '.', dropping one trailing empty part.
  if (!input.empty() && input.back() == '.') input.remove_suffix(1);
  const std::size_t dot = input.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? input : input.substr(dot + 1);
  // Step 5: all ASCII digits.
  if (!last.empty()) {
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && is_digit(c);
    if (all_digits) return true;
  }
  // Step 6: parses as an IPv4 number, i.e. "0x" followed by hex digits.
  return !parse_ipv4_number(last).failure;
}

// IPv4 parser; appends the serialised address.
std::expected<void, ParseError> parse_ipv4(std::string_view input, std::string& out) {
  // Steps 1-2: strictly split on '.'; a trailing empty part is dropped (there are others).
  std::array<std::string_view, 4> parts;
  std::size_t count = 0;
  if (!input.empty() && input.back() == '.') input.remove_suffix(1);
  std::size_t begin = 0;
  while (true) {
    const std::size_t dot = input.find('.', begin);
    // Step 4: more than four parts fail.
    if (count == 4) return std::unexpected(ParseError::ipv4_too_many_parts);
    parts[count++] = input.substr(begin, dot == std::string_view::npos ? dot : dot - begin);
    if (dot == std::string_view::npos) break;
    begin = dot + 1;
  }
  // Step 6: parse every part.
  std::array<std::uint64_t, 4> numbers{};
  for (std::size_t i = 0; i < count; ++i) {
    const Ipv4Number n = parse_ipv4_number(parts[i]);
    if (n.failure) return std::unexpected(ParseError::ipv4_non_numeric_part);
    numbers[i] = n.value;
  }
  // Step 8: every part but the last must fit a byte.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::unexpected(ParseError::ipv4_out_of_range_part);
  }
  // Step 9: the last part fills the remaining bytes.
  if (numbers[count - 1] >= (std::uint64_t(1) << (8 * (5 - count)))) {
    return std::unexpected(ParseError::ipv4_out_of_range_part);
  }
  // Steps 10-14: combine.
  std::uint64_t ipv4 = numbers[count - 1];
  for (std::size_t i = 0; i + 1 < count; ++i) ipv4 += numbers[i] << (8 * (3 - i));
  // IPv4 serializer.
  for (int shift = 24; shift >= 0; shift -= 8) {
    append_decimal(out, std::uint32_t((ipv4 >> shift) & 0xFF));
    if (shift != 0) out.push_back('.');
  }
  return {};
}

// ---- IPv6 ----

using Ipv6Address = std::array<std::uint16_t, 8>;

std::expected<Ipv6Address, ParseError> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  const std::size_t n = input.size();
  auto c = [&]() -> int { return pointer < n ? static_cast<unsigned char>(input[pointer]) : -1; };
  // Step 5: a leading ':' must be "::".
  if (c() == ':') {
    if (pointer + 1 >= n || input[pointer + 1] != ':') {
      return std::unexpected(ParseError::ipv6_invalid_compression);
    }
    pointer += 2;
    compress = ++piece_index;
  }
  // Step 6: pieces.
  while (c() != -1) {
    // Step 6.1
    if (piece_index == 8) return std::unexpected(ParseError::ipv6_too_many_pieces);
    // Step 6.2: compression.
    if (c() == ':') {
      if (compress) return std::unexpected(ParseError::ipv6_multiple_compression);
      ++pointer;
      compress = ++piece_index;
      continue;
    }
    // Steps 6.3-6.4: up to four hex digits.
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && c() != -1 && is_hex(char(c()))) {
      value = value * 0x10 + hex_value(char(c()));
      ++pointer;
      ++length;
    }
    // Step 6.5: an embedded IPv4 address.
    if (c() == '.') {
      if (length == 0) return std::unexpected(ParseError::ipv4_in_ipv6_invalid_code_point);
      pointer -= length;
      if (piece_index > 6) return std::unexpected(ParseError::ipv4_in_ipv6_too_many_pieces);
      int numbers_seen = 0;
      while (c() != -1) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (c() == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return std::unexpected(ParseError::ipv4_in_ipv6_invalid_code_point);
          }
        }
        if (c() == -1 || !is_digit(char(c()))) {
          return std::unexpected(ParseError::ipv4_in_ipv6_invalid_code_point);
        }
        while (c() != -1 && is_digit(char(c()))) {
          const int number = c() - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            return std::unexpected(ParseError::ipv4_in_ipv6_invalid_code_point);
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) {
            return std::unexpected(ParseError::ipv4_in_ipv6_out_of_range_part);
          }
          ++pointer;
        }
        address[piece_index] = std::uint16_t(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::unexpected(ParseError::ipv4_in_ipv6_too_few_parts);
      break;
    }
    // Step 6.6: a ':' must be followed by something.
    if (c() == ':') {
      ++pointer;
      if (c() == -1) return std::unexpected(ParseError::ipv6_invalid_code_point);
    } else if (c() != -1) {
      // Step 6.7
      return std::unexpected(ParseError::ipv6_invalid_code_point);
    }
    // Steps 6.9-6.10
    address[piece_index] = std::uint16_t(value);
    ++piece_index;
  }
  // Step 7: expand the compression.
  if (compress) {
    std::size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    // Step 8
    return std::unexpected(ParseError::ipv6_too_few_pieces);
  }
  return address;
}

// Find the IPv6 address compressed piece index: the first longest run of two or more zeros.
std::optional<std::size_t> compressed_piece_index(const Ipv6Address& address) {
  std::optional<std::size_t> longest_index;
  std::size_t longest_size = 1;
  std::optional<std::size_t> found_index;
  std::size_t found_size = 0;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (address[i] != 0) {
      if (found_size > longest_size) {
        longest_index = found_index;
        longest_size = found_size;
      }
      found_index.reset();
      found_size = 0;
    } else {
      if (!found_index) found_index = i;
      ++found_size;
    }
  }
  if (found_size > longest_size) return found_index;
  return longest_index;
}

// IPv6 serializer, inside brackets.
void serialize_ipv6(const Ipv6Address& address, std::string& out) {
  constexpr char hex[] = "0123456789abcdef";
  out.push_back('[');
  const std::optional<std::size_t> compress = compressed_piece_index(address);
  bool ignore0 = false;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      out += (i == 0) ? "::" : ":";
      ignore0 = true;
      continue;
    }
    const unsigned piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned digit = (piece >> shift) & 0xF;
      if (digit != 0 || started || shift == 0) {
        out.push_back(hex[digit]);
        started = true;
      }
    }
    if (i != 7) out.push_back(':');
  }
  out.push_back(']');
}

// ---- Opaque hosts ----

std::expected<void, ParseError> parse_opaque_host(std::string_view input, std::string& out) {
  // Step 1: forbidden host code points fail.
  for (char c : input) {
    if (is_forbidden_host_code_point(static_cast<unsigned char>(c))) {
      return std::unexpected(ParseError::host_invalid_code_point);
    }
  }
  // Step 4: UTF-8 percent-encode with the C0 control percent-encode set.
  append_encoded(out, input, EncodeSet::c0_control);
  return {};
}

}  // namespace

std::expected<void, ParseError> parse_host(std::string_view input, bool is_opaque,
                                           std::string& out) {
  // Step 1: an IPv6 address in brackets.
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) {
      return std::unexpected(ParseError::ipv6_unclosed);
    }
    auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::unexpected(address.error());
    serialize_ipv6(*address, out);
    return {};
  }
  // Step 2: non-special URLs have opaque hosts.
  if (is_opaque) return parse_opaque_host(input, out);
  // Step 5: percent-decode, then UTF-8 decode; ill-formed UTF-8 would become U+FFFD, which
  // the domain parser refuses, so it fails here directly.
  std::string decoded;
  std::string_view domain = input;
  if (input.find('%') != std::string_view::npos) {
    decoded = percent_decode(input);
    if (!common::is_valid_utf8(decoded)) return std::unexpected(ParseError::domain_to_ascii);
    domain = decoded;
  }
  // Step 6: the domain parser, not strict.
  const std::size_t begin = out.size();
  if (!domain_to_ascii(domain, out)) return std::unexpected(ParseError::domain_to_ascii);
  const std::string_view ascii = std::string_view(out).substr(begin);
  // Domain parser steps 7-8: an empty result or a forbidden domain code point fails.
  if (ascii.empty()) return std::unexpected(ParseError::domain_to_ascii);
  for (char c : ascii) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
      return std::unexpected(ParseError::domain_to_ascii);
    }
  }
  // Step 8: a domain that ends in a number is an IPv4 address.
  if (ends_in_a_number(ascii)) {
    const std::string copy(ascii);
    out.resize(begin);
    return parse_ipv4(copy, out);
  }
  return {};
}

}  // namespace platform::url::detail
