// The file name of a downloaded installer, made from the name the page gives.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::size_t kLongestInstallerName = 128;
inline constexpr const char* kBadInstallerName = "bad installer name";
inline constexpr const char* kUnsupportedInstallerKind = "unsupported installer kind";

// The part after the last "/" or "\", with every character but A-Z, a-z, 0-9, "-", "." and
// "_" dropped, and the dots at both ends removed. Only ASCII letters, digits and those
// three marks remain, so the name can never leave the download directory.
std::string clean_installer_name(std::string_view filename);

// The cleaned name, or kBadInstallerName (empty or longer than 128 bytes) or
// kUnsupportedInstallerKind (no accepted ending, compared in lower case).
std::expected<std::string, std::string> installer_name(std::string_view filename);

enum class InstallerKind {
  windows_installer,  // ".exe" or ".msi": run with "/S" "/UPDATE" "/R"
  app_image,          // ".appimage": made executable, run without arguments
  opened,             // anything else (".deb"): handed to xdg-open
};

// By the ending of the name in ASCII lower case.
InstallerKind installer_kind(std::string_view name);

}  // namespace orvane
