// Addresses that pages may open in further windows: https on the built-in start address's host.
#pragma once

#include <expected>
#include <string_view>

#include "config/build_settings.h"
#include "platform/url/url.h"

namespace orvane {

enum class PanelAddressError {
  no_panel_address,  // `builtin` does not parse
  bad_address,       // `address` is not an absolute URL
  foreign_host,      // not https, no host, or another host than `builtin`'s
};

// What a command answers for each PanelAddressError.
struct PanelAddressErrorTexts {
  std::string_view no_panel_address;
  std::string_view bad_address;
  std::string_view foreign_host;

  std::string_view operator[](PanelAddressError error) const;
};

// `address` parsed (WHATWG rules, no base) when its scheme is https and its host equals the
// host of `builtin` byte for byte (both as the parser gives them); port, user information,
// path, query and fragment are free.
std::expected<platform::url::Url, PanelAddressError> parse_panel_address(
    std::string_view address, std::string_view builtin = build_settings::builtin_start_address);

}  // namespace orvane
