#include "platform/shell/downloads/download_name.h"

namespace platform::shell {

std::string safe_download_name(std::string_view suggested) {
  if (std::size_t slash = suggested.find_last_of('/'); slash != std::string_view::npos) {
    suggested.remove_prefix(slash + 1);
  }
  while (suggested.starts_with('.')) suggested.remove_prefix(1);
  std::string name;
  for (char c : suggested) {
    const auto byte = static_cast<unsigned char>(c);
    name += (byte < 0x20 || byte == 0x7f) ? '_' : c;
  }
  return name.empty() ? "download" : name;
}

std::string numbered_download_name(std::string_view name, unsigned n) {
  if (n == 0) return std::string(name);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  return std::string(name.substr(0, dot)) + " (" + std::to_string(n) + ")" +
         std::string(name.substr(dot));
}

}  // namespace platform::shell
