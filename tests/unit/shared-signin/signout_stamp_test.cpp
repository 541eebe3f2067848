/*
 * Exercises the file that holds the time of the last sign-out, in milliseconds. A table covers the
 * text parser alone; the fixture then writes and reads real files in a fresh directory. Reading
 * gives 0 for whatever can't be used, and writing must always move the time forward unless it is
 * already at the maximum. The last tests show that both operations leave symbolic links and
 * directories with the wrong mode or owner alone.
 */
#include "shared-signin/src/signout_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "shared-signin/src/record.h"
#include "tests/unit/shared-signin/temp_dir.h"

namespace signin {
namespace {

namespace fs = std::filesystem;

// Reads raw bytes without the production reader, so the tests can check the exact content. A file
// that can't be opened gives an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// next read sees the full text.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct ParseCase {
  const char* name;
  std::string text;
  std::optional<std::int64_t> value;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class StampParseTest : public testing::TestWithParam<ParseCase> {};

// The parser reports bad text as nullopt, which keeps it distinct from a real 0; only
// read_signed_out_at turns it into 0.
TEST_P(StampParseTest, Parses) {
  EXPECT_EQ(parse_signed_out_at(GetParam().text), GetParam().value);
}

// Space around the number is trimmed, including the Unicode spaces U+3000 and U+00A0, but not
// inside it. The literal for U+3000 is split because a hex escape would otherwise take in the
// digits 42.
INSTANTIATE_TEST_SUITE_P(
    Table, StampParseTest,
    testing::Values(
        ParseCase{"plain", "42\n", 42}, ParseCase{"spaces_and_line_feeds", " \n 42 \n\n", 42},
        ParseCase{"unicode_space",
                  "\xe3\x80\x80"
                  "42\xc2\xa0",
                  42},
        ParseCase{"plus", "+42", 42}, ParseCase{"minus", "-42\n", -42},
        ParseCase{"leading_zeros", "007", 7},
        ParseCase{"max", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        ParseCase{"min", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        ParseCase{"beyond_max", "9223372036854775808", std::nullopt},
        ParseCase{"beyond_min", "-9223372036854775809", std::nullopt},
        ParseCase{"digits_then_letter", "42a", std::nullopt},
        ParseCase{"inner_space", "4 2", std::nullopt}, ParseCase{"lone_plus", "+", std::nullopt},
        ParseCase{"lone_minus", "-", std::nullopt}, ParseCase{"two_signs", "+-4", std::nullopt},
        ParseCase{"fraction", "4.0", std::nullopt}, ParseCase{"empty", "", std::nullopt},
        ParseCase{"only_space", " \n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class StampFileTest : public testing::Test {
 protected:
  void SetUp() override { fs::permissions(dir, fs::perms(0700)); }

  // The order of these members matters: each path is built from the one above, and temp, destroyed
  // last, removes the directory.
  test::TempDir temp;
  fs::path dir = temp.path();
  fs::path stamp = dir / "signed-out-at";
};

// A missing file, a missing directory, a byte that isn't UTF-8 and a trailing letter all read as
// 0.
TEST_F(StampFileTest, ReadsTheFile) {
  EXPECT_EQ(read_signed_out_at(dir), 0);  // missing
  write_file(stamp, " 42 \n");
  EXPECT_EQ(read_signed_out_at(dir), 42);
  write_file(stamp, "-7\n");
  EXPECT_EQ(read_signed_out_at(dir), -7);
  write_file(stamp,
             "4\xff"
             "2\n");
  EXPECT_EQ(read_signed_out_at(dir), 0);
  write_file(stamp, "12x\n");
  EXPECT_EQ(read_signed_out_at(dir), 0);
  EXPECT_EQ(read_signed_out_at(dir / "missing"), 0);
}

TEST_F(StampFileTest, WriteTakesTheLargerOfNowAndPreviousPlusOne) {
  const auto before = now_millis();
  write_signed_out_at(dir);  // no file yet: the clock
  const auto first = read_signed_out_at(dir);
  EXPECT_GE(first, before);
  EXPECT_LE(first, now_millis());
  EXPECT_EQ(read_file(stamp), std::to_string(first) + "\n");

  // A stamp one hour ahead can't be overtaken by the clock during the test, so the next values
  // must come from the stored one: later + 1, then later + 2.
  const std::int64_t later = now_millis() + 3'600'000;
  write_file(stamp, std::to_string(later) + "\n");
  write_signed_out_at(dir);
  EXPECT_EQ(read_signed_out_at(dir), later + 1);
  write_signed_out_at(dir);
  EXPECT_EQ(read_signed_out_at(dir), later + 2);

  write_file(stamp, "-5\n");  // earlier than the clock
  const auto before_earlier = now_millis();
  write_signed_out_at(dir);
  EXPECT_GE(read_signed_out_at(dir), before_earlier);

  // Adding one here would overflow, so the stored value must stay as it is.
  write_file(stamp, "9223372036854775807\n");  // no overflow at the top
  write_signed_out_at(dir);
  EXPECT_EQ(read_signed_out_at(dir), std::numeric_limits<std::int64_t>::max());
}

TEST_F(StampFileTest, WriteCreatesAMissingDirectory) {
  // The umask belongs to the whole process, so it is put back straight after the call and before
  // any check can leave the test.
  const mode_t old_mask = ::umask(022);
  write_signed_out_at(dir / "a" / "b");
  ::umask(old_mask);
  EXPECT_GT(read_signed_out_at(dir / "a" / "b"), 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "signed-out-at"));
}

// The directory is made 0700 itself, so that its own safety check accepts it under any umask.
TEST_F(StampFileTest, WriteMakesThePrivateDirectoryUnderAnyUmask) {
  // The mask 0277 also removes the owner's write bit: a plain mkdir with 0700 would give 0500. The
  // mode must therefore be set explicitly after the directory is made.
  for (const mode_t mask : {000, 002, 022, 027, 077, 0277}) {
    const fs::path made = dir / ("umask-" + std::to_string(mask)) / "signin";
    fs::create_directory(made.parent_path());  // only the directory itself under the mask
    const mode_t old_mask = ::umask(mask);
    write_signed_out_at(made);
    ::umask(old_mask);
    EXPECT_GT(read_signed_out_at(made), 0) << mask;
    struct stat st{};
    ASSERT_EQ(::stat(made.c_str(), &st), 0) << mask;
    // The wider mask includes the set-id and sticky bits, so these must be clear too.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << mask;
  }
}

TEST_F(StampFileTest, WriteFailureIsIgnored) {
  // A regular file in the middle of the path makes creating the directory fail, even for root.
  write_file(dir / "file", "x");
  write_signed_out_at(dir / "file" / "sub");  // cannot be made: nothing happens
  EXPECT_EQ(read_file(dir / "file"), "x");
}

TEST_F(StampFileTest, SymlinkedStampIsNeitherReadNorWritten) {
  const fs::path target = temp.path() / "victim";
  write_file(target, "42\n");
  fs::create_symlink(target, stamp);
  // The target holds a valid 42, so a result of 0 shows that the link was not followed.
  EXPECT_EQ(read_signed_out_at(dir), 0);
  write_signed_out_at(dir);
  EXPECT_EQ(read_file(target), "42\n");
}

// The stamp inside is valid throughout, so each 0 comes from the directory: first reached through
// a link, then writable by its group, then owned by another user. The unchanged content shows that
// the write was refused as well.
TEST_F(StampFileTest, UnsafeDirectoryIsNeitherReadNorWritten) {
  const fs::path real = dir / "real";
  fs::create_directory(real);
  fs::permissions(real, fs::perms(0700));
  write_file(real / "signed-out-at", "42\n");
  const fs::path link = dir / "link";
  fs::create_directory_symlink(real, link);
  EXPECT_EQ(read_signed_out_at(link), 0);
  write_signed_out_at(link);
  EXPECT_EQ(read_file(real / "signed-out-at"), "42\n");

  fs::permissions(real, fs::perms(0770));  // others in the group could have planted it
  EXPECT_EQ(read_signed_out_at(real), 0);
  write_signed_out_at(real);
  EXPECT_EQ(read_file(real / "signed-out-at"), "42\n");

  // Only root may give a directory to another user. Root can also still open the file, so the 0
  // can't come from a plain permission error.
  if (::geteuid() == 0) {
    fs::permissions(real, fs::perms(0755));
    ASSERT_EQ(::chown(real.c_str(), 12345, 12345), 0);
    EXPECT_EQ(read_signed_out_at(real), 0);
    write_signed_out_at(real);
    EXPECT_EQ(read_file(real / "signed-out-at"), "42\n");
  }
}

}  // namespace
}  // namespace signin
