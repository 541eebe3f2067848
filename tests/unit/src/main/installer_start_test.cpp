/*
 * Hands small shell scripts to start_installer and learns from a marker file which script ran and
 * with what arguments. The call takes over an open descriptor and also gets the path, whose ending
 * decides the rest: an AppImage is made executable and run, a Windows installer is run only if it
 * already is executable, and other kinds go to xdg-open. The started program runs on its own, so
 * the tests wait for its marker before they compare.
 */
#include "src/main/installer_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/unit/src/main/env_guard.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Waits up to 500 * 10 ms = 5 s for the file. The shell creates it before echo writes to it, so
// the further 50 ms give the text time to arrive. If the file never appears the result is an empty
// string, which fails the caller's comparison.
std::string wait_for_file(const fs::path& path) {
  for (int i = 0; i < 500 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class InstallerStart : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vemra-start-test-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A shell script that writes its arguments to `marker`, open for reading and writing.
  UniqueFd script(const std::string& name, const fs::path& marker) {
    const fs::path path = dir_ / name;
    // "$#" is the number of arguments and "$*" the arguments themselves, so a run without any
    // writes "0 " and a newline. The temporary stream closes at the end of this statement, so the
    // script is complete before it is opened below.
    std::ofstream(path) << "#!/bin/sh\necho \"$# $*\" > '" << marker.string() << "'\n";
    // Linux refuses to execute a file while it is open for writing, so the code under test can't
    // run the script as long as this descriptor stays open.
    return UniqueFd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  }

  fs::path dir_;
};

TEST_F(InstallerStart, AnAppImageIsMadeExecutableAndRunsWithoutArguments) {
  const fs::path marker = dir_ / "ran";
  UniqueFd file = script("app.AppImage", marker);
  ASSERT_TRUE(start_installer(std::move(file), (dir_ / "app.AppImage").string()));
  EXPECT_EQ(wait_for_file(marker), "0 \n");
  // The script was created without execute permission, so the 0755 must have been set by
  // start_installer.
  EXPECT_EQ(fs::status(dir_ / "app.AppImage").permissions() & fs::perms::all,
            static_cast<fs::perms>(0755));
}

TEST_F(InstallerStart, TheCheckedFileRunsEvenWhenItsNameIsReplaced) {
  const fs::path marker = dir_ / "ran";
  UniqueFd file = script("app.AppImage", marker);
  // The open descriptor follows the renamed file, while a different script takes over the old
  // name.
  fs::rename(dir_ / "app.AppImage", dir_ / "moved");
  std::ofstream(dir_ / "app.AppImage")
      << "#!/bin/sh\necho impostor > '" << marker.string() << "'\n";
  // The impostor is executable, so starting by name would succeed and leave "impostor" in the
  // marker.
  fs::permissions(dir_ / "app.AppImage", static_cast<fs::perms>(0755));
  ASSERT_TRUE(start_installer(std::move(file), (dir_ / "app.AppImage").string()));
  EXPECT_EQ(wait_for_file(marker), "0 \n");
}

TEST_F(InstallerStart, AWindowsInstallerIsNotExecutableHere) {
  // Unlike an AppImage, these files are not given execute permission, so starting them fails and
  // the error carries the system's text.
  for (const char* name : {"Setup2.EXE", "a.msi"}) {
    UniqueFd file = script(name, dir_ / "ran");
    EXPECT_EQ(start_installer(std::move(file), (dir_ / name).string()).error(),
              "Failed to start installer: Permission denied");
  }
  // Made executable, it gets the silent-update arguments.
  UniqueFd file = script("b.exe", dir_ / "ran");
  fs::permissions(dir_ / "b.exe", static_cast<fs::perms>(0700));
  ASSERT_TRUE(start_installer(std::move(file), (dir_ / "b.exe").string()));
  EXPECT_EQ(wait_for_file(dir_ / "ran"), "3 /S /UPDATE /R\n");
}

TEST_F(InstallerStart, OtherKindsGoToTheOpener) {
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$# $*\" > '" << (dir_ / "opened").string()
                                  << "'\n";
  fs::permissions(bin / "xdg-open", static_cast<fs::perms>(0755));
  testing::EnvGuard env;
  env.set("PATH", bin.string() + ":/usr/bin:/bin");
  UniqueFd file = script("a.deb", dir_ / "ran");
  ASSERT_TRUE(start_installer(std::move(file), (dir_ / "a.deb").string()));
  // The opener gets one argument, the path, and the package itself is not run: "ran" would be its
  // marker, "opened" is the opener's.
  EXPECT_EQ(wait_for_file(dir_ / "opened"), "1 " + (dir_ / "a.deb").string() + "\n");

  // This directory does not exist, so xdg-open can't be found. The "No such file" is about the
  // opener, as b.deb is there.
  env.set("PATH", (dir_ / "empty").string());
  UniqueFd again = script("b.deb", dir_ / "ran");
  EXPECT_EQ(start_installer(std::move(again), (dir_ / "b.deb").string()).error(),
            "Failed to start installer: No such file or directory");
}

}  // namespace
}  // namespace orvane
