/*
 * Opens directories below a fresh temporary root with open_own_directory and checks the reason for
 * a refusal or the mode left behind. SetUp creates the root, each test builds its case inside it,
 * and TearDown removes it.
 */
#include "platform/common/own_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace platform::common {
namespace {

namespace fs = std::filesystem;
using Kind = DirRefusal::Kind;

class OwnDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "own-dir-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

TEST_F(OwnDirectoryTest, RefusalsSayWhy) {
  fs::create_directory(root / "open");
  // Set separately because the umask would trim the mode given at creation.
  fs::permissions(root / "open", fs::perms(0777));
  fs::create_directory_symlink(root / "open", root / "link");
  EXPECT_EQ(open_own_directory(root / "open", false).error().kind, Kind::writable_by_others);
  // Opened as a directory without following links, a link fails as not being one.
  const auto link = open_own_directory(root / "link", true);
  ASSERT_FALSE(link);
  EXPECT_EQ(link.error().error, ENOTDIR);
  const auto missing = open_own_directory(root / "missing", false);
  EXPECT_EQ(missing.error().kind, Kind::system_error);
  EXPECT_EQ(missing.error().error, ENOENT);
}

TEST_F(OwnDirectoryTest, MakePrivateSetsTheModeThroughTheHandle) {
  fs::create_directory(root / "d");
  fs::permissions(root / "d", fs::perms(0775));
  // With true, a group-writable directory is accepted and tightened from 0775 to 0700.
  const auto fd = open_own_directory(root / "d", true);
  ASSERT_TRUE(fd);
  EXPECT_GE(fd->get(), 0);
  struct stat st{};
  ASSERT_EQ(::stat((root / "d").c_str(), &st), 0);
  // The mask drops the file type bits.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

}  // namespace
}  // namespace platform::common
