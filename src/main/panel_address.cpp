#include "src/main/panel_address.h"

namespace orvane {

std::string_view PanelAddressErrorTexts::operator[](PanelAddressError error) const {
  switch (error) {
    case PanelAddressError::no_panel_address:
      return no_panel_address;
    case PanelAddressError::bad_address:
      return bad_address;
    case PanelAddressError::foreign_host:
      break;
  }
  return foreign_host;
}

std::expected<platform::url::Url, PanelAddressError> parse_panel_address(std::string_view address,
                                                                         std::string_view builtin) {
  const auto panel = platform::url::parse(builtin);
  if (!panel) return std::unexpected(PanelAddressError::no_panel_address);
  auto parsed = platform::url::parse(address);
  if (!parsed) return std::unexpected(PanelAddressError::bad_address);
  const auto host = parsed->host();
  if (parsed->scheme() != "https" || !host || host != panel->host()) {
    return std::unexpected(PanelAddressError::foreign_host);
  }
  return *std::move(parsed);
}

}  // namespace orvane
