// The addresses of the shared sign-in: percent-encoding and the session hand-off address.
#pragma once

#include <string>
#include <string_view>

namespace signin {

// Keeps ASCII letters, digits and - . _ ~; every other byte becomes %XX (upper-case hex).
std::string percent_encode(std::string_view text);

// The path, query and fragment of an address, for use on the same site: one solidus, not followed
// by a solidus or reverse solidus, then the rest; no tab, line feed or carriage return.
std::string same_site_path(std::string_view text);

// platform_origin + "/api/sso/session?ticket=<ticket>&next=<next>", both percent-encoded.
std::string session_handoff_url(std::string_view ticket, std::string_view next);

}  // namespace signin
