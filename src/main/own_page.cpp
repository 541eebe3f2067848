#include "src/main/own_page.h"

#include "config/build_settings.h"

namespace orvane {

bool is_trusted_main_page(std::string_view label,
                          const std::optional<platform::url::Url>& address) {
  auto builtin = platform::url::parse(build_settings::builtin_start_address);
  if (!builtin || !builtin->host() || !address) return false;
  return address->scheme() == "https" && address->host() == builtin->host() && label == "main";
}

bool is_trusted_main_window(const platform::shell::WindowHandle& window) {
  auto address = window.webview_url();
  if (!address) return is_trusted_main_page(window.label(), std::nullopt);
  return is_trusted_main_page(window.label(), std::move(*address));
}

}  // namespace orvane
