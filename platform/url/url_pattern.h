// URL patterns of the URL Pattern standard, limited to literal text and `*`.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "platform/glob/glob.h"
#include "platform/url/url.h"

namespace platform::url {

// A compiled URL pattern: one matcher per component, each over the component's canonical
// pattern text (Glob::source), e.g. hostname "*.example.com", port "".
struct UrlPattern {
  std::string source_text;  // the constructor string as given
  glob::Glob protocol;
  glob::Glob username;
  glob::Glob password;
  glob::Glob hostname;
  glob::Glob port;
  glob::Glob pathname;
  glob::Glob search;
  glob::Glob hash;

  std::string_view source() const { return source_text; }
};

// Compiles a constructor string "protocol://[username[:password]@]hostname[:port][/path]
// [?search][#hash]" with no base. Each component is literal text and `*` (any run of
// characters, dots and slashes included); literal text is canonicalised as the URL parser
// would (lower-case scheme and domain, IDNA, percent-encoding, default port removed).
// Components the text leaves out become `*`; a hostname without a port gets the empty port;
// an empty search or hash and an empty or "/" pathname become `*`.
// Refused with an error text: named groups (":name"), regular-expression groups ("(...)"),
// groups ("{...}"), modifiers ("?" after `*`, "+"), escapes ("\"), IPv6 hostnames, dot
// segments in the pathname, a text without "scheme://" or without a hostname.
std::expected<UrlPattern, std::string> compile_url_pattern(std::string_view constructor_string);

// True when all eight components of the URL match. Compiles nothing.
bool url_pattern_matches(const UrlPattern& pattern, const Url& url);

}  // namespace platform::url
