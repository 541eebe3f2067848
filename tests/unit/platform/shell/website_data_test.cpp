#include "platform/shell/website_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

mode_t mode_of(const std::string& path) {
  struct stat info{};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(WebsiteData, PrivateFoldersWhateverTheUmaskAndWhatWasThere) {
  char pattern[] = "/tmp/website-data-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string root = pattern;
  const mode_t old_mask = umask(0);  // the loosest umask

  const std::string fresh = root + "/a/b/data";
  ASSERT_TRUE(platform::shell::make_private_folder(fresh));
  EXPECT_EQ(mode_of(fresh), 0700u);
  EXPECT_EQ(mode_of(root + "/a"), 0700u);

  const std::string loose = root + "/loose";
  ASSERT_EQ(mkdir(loose.c_str(), 0755), 0);
  ASSERT_TRUE(platform::shell::make_private_folder(loose));
  EXPECT_EQ(mode_of(loose), 0700u);

  const std::string file = root + "/file";
  std::fclose(std::fopen(file.c_str(), "w"));
  EXPECT_FALSE(platform::shell::make_private_folder(file));

  umask(old_mask);
  std::filesystem::remove_all(root);
}

}  // namespace
