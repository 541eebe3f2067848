/*
 * Cuts the components of a parsed URL out of its one serialised string by stored offsets, and
 * derives origins and error names. The offset getters hand out views into href_, while path() and
 * origin() return copies. Only the getters that return an optional tell a null host, query or
 * fragment from an empty one; hostname(), search() and hash() give "" for both. origin() goes back
 * to the parser for the URL that a blob URL carries in its path.
 */
#include "platform/url/url.h"

#include "platform/url/scheme.h"

namespace platform::url {

std::string_view error_name(ParseError e) {
  switch (e) {
    case ParseError::domain_to_ascii:
      return "domain-to-ASCII";
    case ParseError::host_invalid_code_point:
      return "host-invalid-code-point";
    case ParseError::ipv4_too_many_parts:
      return "IPv4-too-many-parts";
    case ParseError::ipv4_non_numeric_part:
      return "IPv4-non-numeric-part";
    case ParseError::ipv4_out_of_range_part:
      return "IPv4-out-of-range-part";
    case ParseError::ipv6_unclosed:
      return "IPv6-unclosed";
    case ParseError::ipv6_invalid_compression:
      return "IPv6-invalid-compression";
    case ParseError::ipv6_too_many_pieces:
      return "IPv6-too-many-pieces";
    case ParseError::ipv6_multiple_compression:
      return "IPv6-multiple-compression";
    case ParseError::ipv6_invalid_code_point:
      return "IPv6-invalid-code-point";
    case ParseError::ipv6_too_few_pieces:
      return "IPv6-too-few-pieces";
    case ParseError::ipv4_in_ipv6_too_many_pieces:
      return "IPv4-in-IPv6-too-many-pieces";
    case ParseError::ipv4_in_ipv6_invalid_code_point:
      return "IPv4-in-IPv6-invalid-code-point";
    case ParseError::ipv4_in_ipv6_out_of_range_part:
      return "IPv4-in-IPv6-out-of-range-part";
    case ParseError::ipv4_in_ipv6_too_few_parts:
      return "IPv4-in-IPv6-too-few-parts";
    case ParseError::missing_scheme_non_relative_url:
      return "missing-scheme-non-relative-URL";
    case ParseError::host_missing:
      return "host-missing";
    case ParseError::port_out_of_range:
      return "port-out-of-range";
    case ParseError::port_invalid:
      return "port-invalid";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "unknown";
}

std::string Origin::serialize() const {
  if (opaque) return "null";
  std::string out = scheme;
  out += "://";
  out += host;
  if (port) {
    out += ':';
    out += std::to_string(*port);
  }
  return out;
}

std::string_view Url::scheme() const { return std::string_view(href_).substr(0, scheme_end_); }

std::string_view Url::protocol() const {
  return std::string_view(href_).substr(0, scheme_end_ + 1);
}

std::string_view Url::username() const {
  if (!has_host_) return {};
  const std::size_t begin = scheme_end_ + 3;
  return std::string_view(href_).substr(begin, username_end_ - begin);
}

// Without credentials username_end_ equals host_begin_, so the offsets are compared before the
// character is read. For "u@host" that character is '@' and the password is empty.
std::string_view Url::password() const {
  // Credentials end with the '@' before the host; a password follows a ':'.
  if (!has_host_ || username_end_ >= host_begin_ || href_[username_end_] != ':') return {};
  // host_begin_ - 1 is the '@'. In the example in username() host_begin_ is 12, so the view starts
  // at 10 and has length 11 - 10 = 1: "p".
  return std::string_view(href_).substr(username_end_ + 1, host_begin_ - 1 - (username_end_ + 1));
}

std::optional<std::string_view> Url::host() const {
  if (!has_host_) return std::nullopt;
  return hostname();
}

std::string_view Url::hostname() const {
  if (!has_host_) return {};
  return std::string_view(href_).substr(host_begin_, host_end_ - host_begin_);
}

std::string_view Url::host_and_port() const {
  if (!has_host_) return {};
  // path_begin_ lies right after the port, or right after the host when there is none, so one
  // subtraction covers both.
  return std::string_view(href_).substr(host_begin_, path_begin_ - host_begin_);
}

std::optional<std::uint16_t> Url::port() const { return port_; }

std::string_view Url::port_text() const {
  if (!port_) return {};
  return std::string_view(href_).substr(host_end_ + 1, path_begin_ - (host_end_ + 1));
}

std::string_view Url::pathname() const {
  // The query is tested first because it comes before the fragment; with both null the path runs
  // to the end.
  const std::size_t end = query_begin_ != npos      ? query_begin_
                          : fragment_begin_ != npos ? fragment_begin_
                                                    : href_.size();
  return std::string_view(href_).substr(path_begin_, end - path_begin_);
}

std::string Url::path() const { return std::string(pathname()); }

std::optional<std::string_view> Url::query() const {
  if (query_begin_ == npos) return std::nullopt;
  const std::size_t end = fragment_begin_ != npos ? fragment_begin_ : href_.size();
  return std::string_view(href_).substr(query_begin_ + 1, end - (query_begin_ + 1));
}

std::optional<std::string_view> Url::fragment() const {
  if (fragment_begin_ == npos) return std::nullopt;
  return std::string_view(href_).substr(fragment_begin_ + 1);
}

std::string_view Url::search() const {
  // A lone "?" gives "" here, while query() gives an empty value that is not null.
  const auto q = query();
  if (!q || q->empty()) return {};
  return std::string_view(href_).substr(query_begin_, q->size() + 1);
}

std::string_view Url::hash() const {
  const auto f = fragment();
  if (!f || f->empty()) return {};
  return std::string_view(href_).substr(fragment_begin_);
}

bool Url::is_special() const { return detail::is_special_scheme(scheme()); }

Origin Url::origin() const {
  const std::string_view s = scheme();
  // "blob": the origin of the URL in its path, for http, https and file.
  if (s == "blob") {
    // Parsed without a base, so the path must be a complete URL by itself; if it fails to parse,
    // the origin is opaque.
    auto inner = parse(pathname());
    if (inner &&
        (inner->scheme() == "http" || inner->scheme() == "https" || inner->scheme() == "file")) {
      // A blob inside a blob is not followed, so this recurses once at most. Origin owns its
      // strings, so the result outlives inner.
      return inner->origin();
    }
    return {};
  }
  // Special schemes but "file" have a tuple origin; "file" and the rest are opaque.
  if (s == "ftp" || s == "http" || s == "https" || s == "ws" || s == "wss") {
    return Origin{false, std::string(s), std::string(hostname()), port_};
  }
  return {};
}

}  // namespace platform::url
