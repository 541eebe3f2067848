/*
 * Checks which directory is chosen for the shared sign-in files under different environments. A
 * table sets or unsets four variables, calls signin_dir and compares the path byte for byte. The
 * last path component usually ends in a hash of the home directory, so a second test compares
 * home_hash with known values and with a separate FNV-1a computation.
 */
#include "shared-signin/src/signin_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/unit/shared-signin/temp_dir.h"

namespace signin {
namespace {

using test::ScopedEnv;

// An absent value unsets the variable and "" sets it to empty. The cases keep the two apart,
// although the expected result is the same for both.
struct DirCase {
  const char* name;
  std::optional<std::string> chosen;   // VEMRA_SIGNIN_DIR
  std::optional<std::string> runtime;  // XDG_RUNTIME_DIR
  std::optional<std::string> tmp;      // TMPDIR
  std::optional<std::string> home;     // HOME
  std::string expected;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const DirCase& c, std::ostream* out) { *out << c.name; }

class SigninDirTest : public testing::TestWithParam<DirCase> {};

// All four variables are set or unset in every case, so nothing from the environment of the test
// run can affect the path. The guards must live until signin_dir has returned.
TEST_P(SigninDirTest, FollowsTheEnvironment) {
  const auto& c = GetParam();
  ScopedEnv chosen("VEMRA_SIGNIN_DIR", c.chosen);
  ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
  ScopedEnv tmp("TMPDIR", c.tmp);
  ScopedEnv home("HOME", c.home);
  EXPECT_EQ(signin_dir().native(), c.expected);
}

// A non-empty VEMRA_SIGNIN_DIR is used unchanged, without a suffix. Otherwise the base is
// XDG_RUNTIME_DIR, then TMPDIR, then /tmp, with empty values passed over. A home that is unset,
// empty or not UTF-8 hashes as the empty string, which gives 84222325.
INSTANTIATE_TEST_SUITE_P(
    Table, SigninDirTest,
    testing::Values(
        DirCase{"chosen_as_is", "/data/my dir", "/run/u", "/t", "/home/user", "/data/my dir"},
        DirCase{"chosen_raw_bytes", "/d/\xff\xfe", std::nullopt, std::nullopt, "/home/user",
                "/d/\xff\xfe"},
        DirCase{"chosen_empty_ignored", "", "/run/u", "/t", "/home/user",
                "/run/u/vemra-signin-09ba673d"},
        DirCase{"runtime_dir", std::nullopt, "/run/u", "/t", "/home/user",
                "/run/u/vemra-signin-09ba673d"},
        DirCase{"runtime_trailing_slash", std::nullopt, "/run/u/", "/t", "/home/user",
                "/run/u/vemra-signin-09ba673d"},
        DirCase{"runtime_empty_uses_tmpdir", std::nullopt, "", "/t", "/home/user",
                "/t/vemra-signin-09ba673d"},
        DirCase{"no_tmpdir_uses_tmp", std::nullopt, std::nullopt, std::nullopt, "/home/user",
                "/tmp/vemra-signin-09ba673d"},
        DirCase{"empty_tmpdir_uses_tmp", std::nullopt, std::nullopt, "", "/home/user",
                "/tmp/vemra-signin-09ba673d"},
        DirCase{"home_unset", std::nullopt, "/r", std::nullopt, std::nullopt,
                "/r/vemra-signin-84222325"},
        DirCase{"home_empty", std::nullopt, "/r", std::nullopt, "", "/r/vemra-signin-84222325"},
        DirCase{"home_not_utf8", std::nullopt, "/r", std::nullopt, "/home/\xff",
                "/r/vemra-signin-84222325"},
        DirCase{"home_utf8", std::nullopt, "/r", std::nullopt, "/home/\xc3\xa9",
                "/r/vemra-signin-" +
                    [] {
                      // Eight hex digits and the closing NUL.
                      char name[9];
                      std::snprintf(name, sizeof name, "%08x", home_hash("/home/\xc3\xa9"));
                      return std::string(name);
                    }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HomeHashTest, IsTheLowHalfOfFnv1a64) {
  const auto fnv1a64 = [](std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // Without the cast, bytes from 0x80 up could be sign-extended and change the upper bits of the
    // hash. The product wraps modulo 2^64, as the algorithm requires.
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return static_cast<std::uint32_t>(h);
  };
  // With no bytes the loop never runs, so the result is the low half of the starting value.
  EXPECT_EQ(home_hash(""), 0x84222325u);
  EXPECT_EQ(home_hash("/home/user"), 0x09ba673du);
  for (const std::string_view text : {"a", "/root", "/home/\xc3\xa9l\xc3\xa8ve", "\xff\x00\x80"})
    EXPECT_EQ(home_hash(text), fnv1a64(text)) << text;
}

}  // namespace
}  // namespace signin
