#include "shared-signin/src/url.h"

#include "config/build_settings.h"
#include "platform/common/unicode_text.h"

namespace signin {

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string same_site_path(std::string_view input) {
  // Browsers drop these anywhere in an address, and read a reverse solidus as a solidus: either
  // could otherwise hide a second leading solidus, which would make the path another host.
  std::string cleaned;
  cleaned.reserve(input.size());
  for (const char ch : input)
    if (ch != '\t' && ch != '\n' && ch != '\r') cleaned += ch;
  std::string_view text = platform::common::trim_unicode_space(cleaned);
  if (const auto scheme_end = text.find("://"); scheme_end != std::string_view::npos)
    text.remove_prefix(scheme_end + 3);
  const auto path_start = text.find_first_of("/?#");
  if (path_start == std::string_view::npos) return "/";
  std::string path(text.substr(path_start));
  if (path.front() == '?' || path.front() == '#') path.insert(0, 1, '/');
  const auto solidus = [](char ch) { return ch == '/' || ch == '\\'; };
  std::size_t leading = 0;
  while (path.size() - leading >= 2 && solidus(path[leading]) && solidus(path[leading + 1]))
    ++leading;
  path.erase(0, leading);
  path.front() = '/';
  return path;
}

std::string session_handoff_url(std::string_view ticket, std::string_view next) {
  std::string url(build_settings::platform_origin);
  url += "/api/sso/session?ticket=";
  url += percent_encode(ticket);
  url += "&next=";
  url += percent_encode(next);
  return url;
}

}  // namespace signin
