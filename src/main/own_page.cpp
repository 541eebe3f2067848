#include "src/main/own_page.h"

#include "config/build_settings.h"
#include "src/main/main_window.h"

namespace orvane {
namespace {

bool same_origin(const platform::url::Url& a, const platform::url::Url& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port_text() == b.port_text();
}

std::optional<platform::url::Url> parsed(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto url = platform::url::parse(text);
  if (!url) return std::nullopt;
  return *std::move(url);
}

}  // namespace

bool is_trusted_main_page(std::string_view label, const std::optional<platform::url::Url>& address,
                          const std::optional<platform::url::Url>& caller_origin) {
  auto builtin = platform::url::parse(build_settings::builtin_start_address);
  if (!builtin || !builtin->host() || !address || !caller_origin) return false;
  return address->scheme() == "https" && address->host() == builtin->host() &&
         label == kMainWindowLabel && same_origin(*address, *caller_origin);
}

bool is_trusted_main_window(const platform::shell::InvokeRequest& request) {
  auto shown = request.window.shown_page();
  std::optional<platform::url::Url> address;
  if (shown) address = parsed(shown->address);
  return is_trusted_main_page(request.window.label(), address, parsed(request.origin));
}

}  // namespace orvane
