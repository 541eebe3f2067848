#include "platform/url/url_pattern.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/url/host.h"
#include "platform/url/percent_encode.h"
#include "platform/url/scheme.h"

namespace platform::url {
namespace {

using Canonicaliser = std::expected<std::string, std::string> (*)(std::string_view piece,
                                                                  bool special);

// The parts of a constructor string; nullopt for a component the text leaves out.
struct ComponentTexts {
  // The members are views into the constructor string, so that text must outlive them. Protocol
  // and hostname are not optional because split_components fails when either is empty.
  std::string_view protocol;
  std::optional<std::string_view> username;
  std::optional<std::string_view> password;
  std::string_view hostname;
  std::optional<std::string_view> port;
  std::optional<std::string_view> pathname;
  std::optional<std::string_view> search;
  std::optional<std::string_view> hash;
};

// Bytes from 0x80 up belong to multi-byte UTF-8 characters, so any non-ASCII character counts as a
// start. Digits do not, which lets the ':' of ":8080" through as a port separator.
bool is_identifier_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Pattern syntax beyond literal text and `*`, or nullopt when there is none.
std::optional<std::string> unsupported_syntax(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '(' || c == ')') return "regular-expression groups are not supported";
    if (c == '{' || c == '}') return "groups are not supported";
    if (c == '\\') return "escapes are not supported";
    if (c == '+') return "modifiers are not supported";
    if (c == '*' && (next == '?' || next == '*')) return "modifiers are not supported";
    // This also refuses a password that starts with a letter, as in "user:pass@"; one that starts
    // with a digit or a star passes.
    if (c == ':' && is_identifier_start(next)) return "named groups are not supported";
    // With brackets refused everywhere, split_components can take the first ':' after the
    // credentials as the port separator.
    if (c == '[' || c == ']') return "IPv6 hostnames are not supported";
  }
  return std::nullopt;
}

// Splits the constructor string into its components.
std::expected<ComponentTexts, std::string> split_components(std::string_view text) {
  ComponentTexts parts;
  const std::size_t colon = text.find(':');
  // colon + 1 is at most the text's size, where substr gives an empty view and does not throw.
  if (colon == std::string_view::npos || colon == 0 || text.substr(colon + 1, 2) != "//") {
    return std::unexpected("a scheme followed by \"://\" is required");
  }
  parts.protocol = text.substr(0, colon);
  std::string_view rest = text.substr(colon + 3);

  // The authority ends at the path, the search or the hash.
  const std::size_t authority_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authority_end);
  // npos needs its own branch, since substr throws when the start is past the end. In the line
  // above it is only a length, which substr clamps.
  rest = authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);

  if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
    if (authority.find('@', at + 1) != std::string_view::npos) {
      return std::unexpected("more than one '@' in the authority");
    }
    const std::string_view identity = authority.substr(0, at);
    const std::size_t separator = identity.find(':');
    parts.username = identity.substr(0, separator);
    if (separator != std::string_view::npos) parts.password = identity.substr(separator + 1);
    authority = authority.substr(at + 1);
  }
  const std::size_t port_separator = authority.find(':');
  parts.hostname = authority.substr(0, port_separator);
  if (port_separator != std::string_view::npos) parts.port = authority.substr(port_separator + 1);
  if (parts.hostname.empty()) return std::unexpected("a hostname is required");

  // The hash is cut off before the search is looked for, because a '?' after the '#' belongs to
  // the hash.
  const std::size_t hash_begin = rest.find('#');
  if (hash_begin != std::string_view::npos) {
    parts.hash = rest.substr(hash_begin + 1);
    rest = rest.substr(0, hash_begin);
  }
  const std::size_t search_begin = rest.find('?');
  if (search_begin != std::string_view::npos) {
    parts.search = rest.substr(search_begin + 1);
    rest = rest.substr(0, search_begin);
  }
  // What is left is empty or starts with '/', as the authority ended at the first '/', '?' or '#'.
  if (!rest.empty()) parts.pathname = rest;

  // A '?' left inside a search or hash is a modifier.
  if ((parts.search && parts.search->find('?') != std::string_view::npos) ||
      (parts.hash && parts.hash->find('?') != std::string_view::npos)) {
    return std::unexpected("modifiers are not supported");
  }
  return parts;
}

// Canonicalises the literal pieces between the stars and joins them with stars again.
std::expected<std::string, std::string> canonicalise(std::string_view component, bool special,
                                                     Canonicaliser canonicalise_piece) {
  std::string out;
  std::size_t begin = 0;
  while (true) {
    const std::size_t star = component.find('*', begin);
    // After the last star, star is npos and the huge length is clamped to the end of the
    // component.
    const std::string_view piece = component.substr(begin, star - begin);
    // Empty pieces, as before a leading star, are skipped, so a canonicaliser is never called with
    // empty text. "HTTP*" has the pieces "HTTP" and "" and becomes "http*".
    if (!piece.empty()) {
      auto canonical = canonicalise_piece(piece, special);
      if (!canonical) return canonical;
      out += *canonical;
    }
    if (star == std::string_view::npos) break;
    out.push_back('*');
    begin = star + 1;
  }
  return out;
}

// A piece may be the middle of a scheme, so the characters are checked one by one, with no special
// rule for the first.
std::expected<std::string, std::string> canonical_protocol(std::string_view piece, bool) {
  std::string out;
  for (char c : piece) {
    const char lower = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    const bool valid = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') ||
                       lower == '-' || lower == '.';
    if (!valid) return std::unexpected("invalid scheme");
    out.push_back(lower);
  }
  return out;
}

std::expected<std::string, std::string> canonical_userinfo(std::string_view piece, bool) {
  std::string out;
  // '%' is not in the set, so text that is already encoded stays as it is: "a b%40" becomes
  // "a%20b%40".
  detail::append_encoded(out, piece, detail::EncodeSet::userinfo);
  return out;
}

std::expected<std::string, std::string> canonical_hostname(std::string_view piece, bool special) {
  std::string out;
  // The second argument is the negated flag: a pattern that is not special has its hosts parsed as
  // opaque.
  if (!detail::parse_host(piece, !special, out)) return std::unexpected("invalid hostname");
  return out;
}

// Leading zeros stay here, because the digits may follow a star; canonical_port removes them from
// a port without stars.
std::expected<std::string, std::string> canonical_port_digits(std::string_view piece, bool) {
  for (char c : piece) {
    if (c < '0' || c > '9') return std::unexpected("invalid port");
  }
  return std::string(piece);
}

bool is_dot_segment(std::string_view segment) {
  std::string decoded;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    // Only an encoded dot is decoded, in either case, so ".%2E" counts as "..". Together with the
    // loop's own step, i += 2 passes over all three characters.
    if (segment.substr(i, 3) == "%2e" || segment.substr(i, 3) == "%2E") {
      decoded.push_back('.');
      i += 2;
    } else {
      decoded.push_back(segment[i]);
    }
  }
  return decoded == "." || decoded == "..";
}

std::expected<std::string, std::string> canonical_pathname(std::string_view piece, bool) {
  // The URL parser would resolve "." and ".." in literal text, which can change what the
  // stars around them mean; such pieces are refused.
  std::size_t begin = 0;
  while (true) {
    const std::size_t slash = piece.find('/', begin);
    if (is_dot_segment(piece.substr(begin, slash - begin))) {
      return std::unexpected("dot segments in the pathname are not supported");
    }
    if (slash == std::string_view::npos) break;
    begin = slash + 1;
  }
  std::string out;
  detail::append_encoded(out, piece, detail::EncodeSet::path);
  return out;
}

std::expected<std::string, std::string> canonical_search(std::string_view piece, bool special) {
  std::string out;
  // The special set adds the apostrophe: "it's" becomes "it%27s" for a special scheme and stays
  // unchanged for others.
  detail::append_encoded(out, piece,
                         special ? detail::EncodeSet::special_query : detail::EncodeSet::query);
  return out;
}

std::expected<std::string, std::string> canonical_hash(std::string_view piece, bool) {
  std::string out;
  detail::append_encoded(out, piece, detail::EncodeSet::fragment);
  return out;
}

// The port: digits and stars; a literal port equal to the scheme's default is the empty port.
std::expected<std::string, std::string> canonical_port(std::string_view port,
                                                       std::string_view protocol) {
  auto canonical = canonicalise(port, false, canonical_port_digits);
  // Errors, an empty port and a port with stars are returned as they are; only a fully literal
  // port is read as a number.
  if (!canonical || canonical->empty() || canonical->find('*') != std::string::npos) {
    return canonical;
  }
  std::uint32_t value = 0;
  for (char c : *canonical) {
    value = value * 10 + std::uint32_t(c - '0');
    // Checked after every digit, so value never exceeds 65535 * 10 + 9 and cannot overflow,
    // however long the text is.
    if (value > 65535) return std::unexpected("port out of range");
  }
  // Url stores no port when it is the scheme's default, so the glob must be empty to match. For
  // https "0443" becomes "", and "08080" becomes "8080".
  if (detail::default_port(protocol) == value) return std::string();
  return std::to_string(value);
}

}  // namespace

std::expected<UrlPattern, std::string> compile_url_pattern(std::string_view constructor_string) {
  const auto fail = [&](std::string_view reason) {
    return std::unexpected("URL pattern \"" + std::string(constructor_string) +
                           "\": " + std::string(reason));
  };
  if (auto unsupported = unsupported_syntax(constructor_string)) return fail(*unsupported);
  auto parts = split_components(constructor_string);
  if (!parts) return fail(parts.error());

  auto protocol = canonicalise(parts->protocol, false, canonical_protocol);
  if (!protocol) return fail(protocol.error());
  // A literal non-special scheme has opaque hosts; a special or starred one has domains.
  const bool literal_protocol = protocol->find('*') == std::string::npos;
  // A starred protocol counts as special even though it may also match other schemes.
  const bool special = !literal_protocol || detail::is_special_scheme(*protocol);

  // An absent component matches anything; so does an empty pathname, search or hash.
  const auto component = [&](std::optional<std::string_view> text, Canonicaliser piece_rule,
                             bool empty_matches_all) -> std::expected<std::string, std::string> {
    // With empty_matches_all false, an empty username or password stays empty and matches only a
    // URL without one.
    if (!text || (empty_matches_all && text->empty())) return std::string("*");
    return canonicalise(*text, special, piece_rule);
  };
  auto username = component(parts->username, canonical_userinfo, false);
  auto password = component(parts->password, canonical_userinfo, false);
  auto hostname = canonicalise(parts->hostname, special, canonical_hostname);
  auto port = canonical_port(parts->port.value_or(""), literal_protocol ? *protocol : "");
  const bool root_path = parts->pathname == std::string_view("/");
  auto pathname = component(root_path ? std::nullopt : parts->pathname, canonical_pathname, true);
  auto search = component(parts->search, canonical_search, true);
  auto hash = component(parts->hash, canonical_hash, true);
  // All components are computed first, and the first failure in this order is the one reported.
  for (const auto* result : {&username, &password, &hostname, &port, &pathname, &search, &hash}) {
    if (!*result) return fail(result->error());
  }

  UrlPattern pattern;
  pattern.source_text = std::string(constructor_string);
  const auto matcher = [](const std::string& text) { return *glob::compile_glob(text); };
  pattern.protocol = matcher(*protocol);
  pattern.username = matcher(*username);
  pattern.password = matcher(*password);
  pattern.hostname = matcher(*hostname);
  pattern.port = matcher(*port);
  pattern.pathname = matcher(*pathname);
  pattern.search = matcher(*search);
  pattern.hash = matcher(*hash);
  return pattern;
}

// Every component has to match, and the first that does not ends the test. Search and hash globs
// are stored without '?' and '#', hence query() and fragment() here and not search() and hash(); a
// null one is matched as "".
bool url_pattern_matches(const UrlPattern& pattern, const Url& url) {
  return glob::glob_matches(pattern.protocol, url.scheme()) &&
         glob::glob_matches(pattern.username, url.username()) &&
         glob::glob_matches(pattern.password, url.password()) &&
         glob::glob_matches(pattern.hostname, url.hostname()) &&
         glob::glob_matches(pattern.port, url.port_text()) &&
         glob::glob_matches(pattern.pathname, url.pathname()) &&
         glob::glob_matches(pattern.search, url.query().value_or("")) &&
         glob::glob_matches(pattern.hash, url.fragment().value_or(""));
}

}  // namespace platform::url
