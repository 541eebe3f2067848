/*
 * Pins how an arbitrary string becomes a plain installer file name, or one of two errors, and how
 * the ending of such a name selects the installer kind. Cleaning keeps what follows the last slash
 * or backslash, drops unwanted characters and strips dots at both ends; the length and the ending
 * are judged on the result.
 */
#include "src/main/installer_name.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(InstallerName, CleanedNamesAndTheirErrors) {
  // "..deb" is stripped to "deb", which is a name without a known ending, so the error is about
  // the kind; "..." leaves nothing and is a bad name. "$(reboot);.deb" loses its four special
  // characters and passes. The limit is 128 bytes after cleaning: 124 + 4 fits, 125 + 4 does not,
  // and the last case is 130 bytes long until its blanks go.
  const std::pair<std::string, std::expected<std::string, std::string>> cases[] = {
      {"../../x/setup.deb", "setup.deb"},
      {"C:\\Temp\\app.msi", "app.msi"},
      {"dir/", std::unexpected(kBadInstallerName)},
      {"Setup 2.EXE", "Setup2.EXE"},
      {"..deb", std::unexpected(kUnsupportedInstallerKind)},
      {"a.tar.gz", std::unexpected(kUnsupportedInstallerKind)},
      {"", std::unexpected(kBadInstallerName)},
      {"...", std::unexpected(kBadInstallerName)},
      {"..app.AppImage..", "app.AppImage"},
      {"r\xc3\xa9sum\xc3\xa9-1_0.deb", "rsum-1_0.deb"},
      {"a/b\\c.msi", "c.msi"},
      {"x.deb/", std::unexpected(kBadInstallerName)},
      {"setup.exe.txt", std::unexpected(kUnsupportedInstallerKind)},
      {"$(reboot);.deb", "reboot.deb"},
      {std::string(124, 'a') + ".deb", std::string(124, 'a') + ".deb"},  // 128 bytes
      {std::string(125, 'a') + ".deb", std::unexpected(kBadInstallerName)},
      {" " + std::string(124, 'a') + ".deb ", std::string(124, 'a') + ".deb"},
  };
  for (const auto& [filename, expected] : cases) {
    EXPECT_EQ(installer_name(filename), expected) << filename;
  }
}

TEST(InstallerName, KindByLowerCaseEnding) {
  // The case of the ending is ignored, but the name itself is passed on unchanged, so both
  // spellings of AppImage have to match.
  const std::pair<std::string_view, InstallerKind> cases[] = {
      {"Setup2.EXE", InstallerKind::windows_installer},
      {"a.msi", InstallerKind::windows_installer},
      {"a.AppImage", InstallerKind::app_image},
      {"a.appimage", InstallerKind::app_image},
      {"a.deb", InstallerKind::opened},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(installer_kind(name), kind) << name;
}

}  // namespace
}  // namespace orvane
