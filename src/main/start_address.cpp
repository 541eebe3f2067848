#include "src/main/start_address.h"

#include "platform/common/unicode_text.h"
#include "platform/url/url.h"

namespace orvane {
namespace {

bool is_address_on_host_of(std::string_view argument, std::string_view builtin) {
  if (!platform::common::is_valid_utf8(argument)) return false;
  const auto parsed = platform::url::parse(argument);
  const auto reference = platform::url::parse(builtin);
  if (!parsed || !reference) return false;
  if (parsed->scheme() != "https") return false;
  const auto host = parsed->host();
  const auto reference_host = reference->host();
  return host && reference_host && *host == *reference_host;
}

}  // namespace

std::string choose_start_address(std::span<const std::string> items, std::string_view builtin) {
  if (items.size() >= 2 && is_address_on_host_of(items[1], builtin)) return items[1];
  return std::string(builtin);
}

}  // namespace orvane
