// The URL parser on any bytes, alone and against a base: no crash, a special URL's host is
// lower-case ASCII, and the href of an address it accepts parses again to the same href,
// components and origin (parse -> href -> parse).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/url/url.h"

namespace {

using platform::url::parse;
using platform::url::Url;

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view href) {
  std::fprintf(stderr, "%s\n  input: \"%.*s\"\n  href:  \"%.*s\"\n", what, int(input.size()),
               input.data(), int(href.size()), href.data());
  std::abort();
}

void check_stable(std::string_view input, const Url* base) {
  const auto url = parse(input, base);
  if (!url) return;
  // A special URL's host is ASCII and lower case (IDNA's output, or an IP address).
  if (url->is_special()) {
    for (char c : url->hostname()) {
      if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'A' && c <= 'Z')) {
        fail("a special URL's host is not lower-case ASCII", input, url->href());
      }
    }
  }
  const std::string href(url->href());
  const auto again = parse(href);
  if (!again) fail("the href does not parse", input, href);
  if (again->href() != href) fail("the href changes when parsed again", input, again->href());
  if (again->host() != url->host() || again->port() != url->port() ||
      again->path() != url->path() || again->query() != url->query() ||
      again->fragment() != url->fragment() || again->origin() != url->origin()) {
    fail("a component changes when the href is parsed again", input, href);
  }
}

const Url& base_url() {
  static const Url base = *parse("https://user:pass@example.com:8080/a/b/c?q=1#frag");
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_stable(input, nullptr);
  check_stable(input, &base_url());
  return 0;
}
