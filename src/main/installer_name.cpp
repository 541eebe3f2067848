#include "src/main/installer_name.h"

#include <array>

namespace orvane {
namespace {

constexpr std::array<std::string_view, 4> kAcceptedEndings{".exe", ".msi", ".appimage", ".deb"};

bool kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::string clean_installer_name(std::string_view filename) {
  const std::size_t separator = filename.find_last_of("/\\");
  if (separator != std::string_view::npos) filename.remove_prefix(separator + 1);
  std::string name;
  for (char c : filename) {
    if (kept(c)) name += c;
  }
  const std::size_t first = name.find_first_not_of('.');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of('.') - first + 1);
}

std::expected<std::string, std::string> installer_name(std::string_view filename) {
  std::string name = clean_installer_name(filename);
  if (name.empty() || name.size() > kLongestInstallerName)
    return std::unexpected(kBadInstallerName);
  const std::string lower = ascii_lower(name);
  for (std::string_view ending : kAcceptedEndings) {
    if (lower.ends_with(ending)) return name;
  }
  return std::unexpected(kUnsupportedInstallerKind);
}

InstallerKind installer_kind(std::string_view name) {
  const std::string lower = ascii_lower(name);
  if (lower.ends_with(".exe") || lower.ends_with(".msi")) return InstallerKind::windows_installer;
  if (lower.ends_with(".appimage")) return InstallerKind::app_image;
  return InstallerKind::opened;
}

}  // namespace orvane
