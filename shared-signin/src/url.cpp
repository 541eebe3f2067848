#include "shared-signin/src/url.h"

#include "config/build_settings.h"
#include "shared-signin/src/unicode_text.h"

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

std::string same_site_path(std::string_view text) {
  text = trim_unicode_space(text);
  if (const auto scheme_end = text.find("://"); scheme_end != std::string_view::npos)
    text.remove_prefix(scheme_end + 3);
  const auto path_start = text.find_first_of("/?#");
  if (path_start == std::string_view::npos) return "/";
  std::string path(text.substr(path_start));
  if (path.front() == '?' || path.front() == '#') path.insert(0, 1, '/');
  std::size_t leading = 0;
  while (path.size() - leading >= 2 && path[leading] == '/' && path[leading + 1] == '/') ++leading;
  path.erase(0, leading);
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
