// The host parser and serialisers: domains, IPv4, IPv6 and opaque hosts.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "platform/url/url.h"

namespace platform::url::detail {

// Parses `input` (UTF-8) as a host and appends its serialisation to `out`. `is_opaque` is true
// for non-special URLs. On failure `out` keeps unspecified trailing bytes.
std::expected<void, ParseError> parse_host(std::string_view input, bool is_opaque,
                                           std::string& out);

}  // namespace platform::url::detail
