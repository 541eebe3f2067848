// WHATWG URL parsing: the basic URL parser with and without a base, and the URL API getters.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace platform::url {

// The validation errors that make the parser fail, one per name of the URL Standard.
enum class ParseError {
  domain_to_ascii,
  host_invalid_code_point,
  ipv4_too_many_parts,
  ipv4_non_numeric_part,
  ipv4_out_of_range_part,
  ipv6_unclosed,
  ipv6_invalid_compression,
  ipv6_too_many_pieces,
  ipv6_multiple_compression,
  ipv6_invalid_code_point,
  ipv6_too_few_pieces,
  ipv4_in_ipv6_too_many_pieces,
  ipv4_in_ipv6_invalid_code_point,
  ipv4_in_ipv6_out_of_range_part,
  ipv4_in_ipv6_too_few_parts,
  missing_scheme_non_relative_url,
  host_missing,
  port_out_of_range,
  port_invalid,
};

// The standard's name of the error, e.g. "port-out-of-range".
std::string_view error_name(ParseError e);

struct Origin {
  bool opaque = true;
  std::string scheme;
  std::string host;
  std::optional<std::uint16_t> port;

  // "null" for an opaque origin, otherwise "scheme://host[:port]".
  std::string serialize() const;
  bool operator==(const Origin&) const = default;
};

namespace detail {
class UrlWriter;
}

// A parsed URL. Holds its serialisation and the offsets of the components inside it, so the
// getters return views into href() that live as long as the Url.
class Url {
 public:
  std::string_view scheme() const;    // lower case, without ':'
  std::string_view username() const;  // percent-encoded
  std::string_view password() const;  // percent-encoded
  // Serialised host (lower-case ASCII/IDNA form, IPv6 in brackets); nullopt when the host is
  // null; may be "" (file:, non-special URLs with an empty authority).
  std::optional<std::string_view> host() const;
  std::optional<std::uint16_t> port() const;  // nullopt when absent or the scheme's default
  std::string path() const;                   // serialised path (an opaque path as is)
  bool has_opaque_path() const { return opaque_path_; }
  std::optional<std::string_view> query() const;     // without '?'; nullopt when null
  std::optional<std::string_view> fragment() const;  // without '#'; nullopt when null
  std::string_view href() const { return href_; }
  Origin origin() const;
  bool is_special() const;

  // Getters of the URL API.
  std::string_view protocol() const;       // "https:"
  std::string_view host_and_port() const;  // the API's `host`: "" when the host is null
  std::string_view hostname() const;       // "" when the host is null
  std::string_view port_text() const;      // "" when the port is null
  std::string_view pathname() const;
  std::string_view search() const;  // "" or "?..."
  std::string_view hash() const;    // "" or "#..."

 private:
  friend class detail::UrlWriter;
  static constexpr std::size_t npos = std::string::npos;

  // href_ = scheme ":" ["//" [username [":" password] "@"] host [":" port]] ["/."] path
  //         ["?" query] ["#" fragment]
  std::string href_;
  std::size_t scheme_end_ = 0;    // index of the ':' after the scheme
  std::size_t username_end_ = 0;  // end of the username (== host_begin_ without credentials)
  std::size_t host_begin_ = 0;
  std::size_t host_end_ = 0;
  std::size_t path_begin_ = 0;
  std::size_t query_begin_ = npos;     // index of '?', npos when the query is null
  std::size_t fragment_begin_ = npos;  // index of '#', npos when the fragment is null
  std::optional<std::uint16_t> port_;
  bool has_host_ = false;
  bool opaque_path_ = false;
};

// Runs the basic URL parser on `input` with an optional base (may be null; not retained).
// The input is read as UTF-8; invalid sequences become U+FFFD first, as a conversion to a
// scalar value string does.
std::expected<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

}  // namespace platform::url
