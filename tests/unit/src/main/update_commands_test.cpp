#include "src/main/update_commands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/shell/command_args.h"
#include "src/main/command_table.h"
#include "tests/unit/src/main/env_guard.h"
#include "tests/unit/src/main/test_app.h"
#include "tests/unit/src/main/test_base64.h"
#include "tests/unit/src/main/test_request.h"
#include "tests/unit/src/main/test_signing_key.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each test gets a TMPDIR of its own.
class UpdateCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vemra-update-test-XXXXXX";
    tmp_ = mkdtemp(pattern);
    env_.set("TMPDIR", tmp_.string());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir(), fs::perms::owner_all, ignored);
    fs::remove_all(tmp_, ignored);
  }
  fs::path dir() const { return tmp_ / "vemra-update"; }

  // A finished download of `stream` named `name`.
  void download(const std::string& name, const std::string& stream, std::uint64_t total = 0) {
    ASSERT_TRUE(begin_update(slot_, name, total));
    ASSERT_TRUE(append_update_chunk(slot_, testing::encode_base64(stream)));
  }

  fs::path tmp_;
  testing::EnvGuard env_;
  UpdateSlot slot_;
};

TEST_F(UpdateCommands, SlotStateMachine) {
  EXPECT_EQ(append_update_chunk(slot_, "YWJj").error(), kNoDownloadInProgress);
  EXPECT_EQ(check_update(slot_, std::nullopt).error(), kNoDownloadInProgress);

  auto path = begin_update(slot_, "Setup 2.EXE", 3);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(*path, (dir() / "Setup2.EXE").string());
  EXPECT_EQ(fs::file_size(*path), 0u);
  EXPECT_EQ(fs::status(dir()).permissions() & fs::perms::all, fs::perms::owner_all);

  auto first = append_update_chunk(slot_, "YQ==");
  ASSERT_TRUE(first);
  EXPECT_EQ(update_progress_json(*first).dump(), R"({"received":1,"total":3,"percent":33})");
  auto second = append_update_chunk(slot_, "Yg");
  EXPECT_EQ(update_progress_json(*second).dump(), R"({"received":2,"total":3,"percent":67})");
  auto lone = append_update_chunk(slot_, "Y");  // nothing appended, progress still answered
  EXPECT_EQ(lone->received, 2u);
  auto past = append_update_chunk(slot_, "YWJj");
  EXPECT_EQ(update_progress_json(*past).dump(), R"({"received":5,"total":3,"percent":100})");
  EXPECT_EQ(contents(*path), "ababc");

  EXPECT_EQ(append_update_chunk(slot_, "YW*j").error(), kBadBase64);
  EXPECT_EQ(slot_.received, 5u);
  EXPECT_EQ(contents(*path), "ababc");

  // The same name again empties the file and starts over; another name leaves the old file.
  ASSERT_TRUE(begin_update(slot_, "Setup2.EXE", 0));
  EXPECT_EQ(contents(*path), "");
  EXPECT_EQ(slot_.received, 0u);
  EXPECT_EQ(append_update_chunk(slot_, "YWJj")->percent, -1);
  ASSERT_TRUE(begin_update(slot_, "other.deb", 0));
  EXPECT_EQ(contents(*path), "abc");
  EXPECT_EQ(slot_.path, (dir() / "other.deb").string());
}

TEST_F(UpdateCommands, RefusedNamesCreateNothing) {
  EXPECT_EQ(begin_update(slot_, "dir/", 0).error(), "bad installer name");
  EXPECT_EQ(begin_update(slot_, "a.tar.gz", 0).error(), "unsupported installer kind");
  EXPECT_FALSE(fs::exists(dir()));
  EXPECT_TRUE(slot_.path.empty());
}

TEST_F(UpdateCommands, APoisonedSlotAnswersStatePoisonedAndChangesNothing) {
  download("a.deb", "abc");
  EXPECT_THROW(
      {
        UpdateSlotLock lock(slot_);
        lock->received = 99;  // half changed when the holder fails
        throw std::runtime_error("failed mid-update");
      },
      std::runtime_error);
  EXPECT_EQ(begin_update(slot_, "b.deb", 0).error(), kStatePoisoned);
  EXPECT_EQ(append_update_chunk(slot_, "YWJj").error(), kStatePoisoned);
  EXPECT_EQ(check_update(slot_, std::nullopt).error(), kStatePoisoned);
  EXPECT_EQ(slot_.path, (dir() / "a.deb").string());
  EXPECT_EQ(contents(dir() / "a.deb"), "abc");
  EXPECT_TRUE(fs::exists(dir() / "b.deb"));  // begin made its empty file before locking
}

TEST_F(UpdateCommands, InstallChecksTheSizeThenTheSignature) {
  const testing::TestSigningKey key;
  const std::string installer = "#!/bin/sh\nexit 0\n";
  const std::string stream = key.signed_stream(installer);

  download("a.AppImage", stream, stream.size());
  auto checked = check_update(slot_, key.public_key());
  ASSERT_TRUE(checked) << checked.error();
  EXPECT_EQ(checked->path, (dir() / "a.AppImage").string());
  EXPECT_EQ(contents(checked->path), installer);  // the trailer is cut off
  EXPECT_EQ(slot_.received, stream.size());       // the record stays as it was

  // Failures leave the file as it is.
  download("b.AppImage", installer);  // no trailer
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kInstallerFailedVerification);
  EXPECT_EQ(contents(dir() / "b.AppImage"), installer);
  download("c.AppImage", stream);
  EXPECT_EQ(check_update(slot_, std::nullopt).error(), kInstallerFailedVerification);
  EXPECT_EQ(contents(dir() / "c.AppImage"), stream);
  const testing::TestSigningKey other;
  EXPECT_EQ(check_update(slot_, other.public_key()).error(), kInstallerFailedVerification);
  EXPECT_EQ(contents(dir() / "c.AppImage"), stream);

  download("d.AppImage", stream, stream.size() + 1);
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kSizeMismatch);

  ASSERT_TRUE(begin_update(slot_, "e.AppImage", 0));
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kIncompleteDownload);  // empty

  download("f.AppImage", stream);
  fs::resize_file(dir() / "f.AppImage", stream.size() - 1);  // replaced by a shorter one
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kIncompleteDownload);
  fs::remove(dir() / "f.AppImage");
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kIncompleteDownload);
}

TEST_F(UpdateCommands, ASecondInstallVerifiesTheCutFileAgain) {
  const testing::TestSigningKey key;
  const std::string installer = "#!/bin/sh\nexit 0\n";
  const std::string stream = key.signed_stream(installer);

  download("a.AppImage", stream, stream.size());
  ASSERT_TRUE(check_update(slot_, key.public_key()));
  auto again = check_update(slot_, key.public_key());
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(contents(again->path), installer);
  const testing::TestSigningKey other;
  EXPECT_EQ(check_update(slot_, other.public_key()).error(), kInstallerFailedVerification);

  // The cut file changed since: checked again, and refused.
  {
    std::ofstream(dir() / "a.AppImage", std::ios::binary | std::ios::in) << "X";
  }
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kInstallerFailedVerification);
  // A chunk after the cut grows the file and the count alike.
  download("b.AppImage", stream);
  ASSERT_TRUE(check_update(slot_, key.public_key()));
  ASSERT_TRUE(append_update_chunk(slot_, testing::encode_base64("more")));
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kInstallerFailedVerification);
  // A new download of the same name forgets the cut trailer.
  download("b.AppImage", installer);
  EXPECT_EQ(check_update(slot_, key.public_key()).error(), kInstallerFailedVerification);
}

TEST_F(UpdateCommands, UnsafeDownloadDirectories) {
  const fs::path elsewhere = tmp_ / "elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);

  fs::create_directory_symlink(elsewhere, dir());
  EXPECT_EQ(begin_update(slot_, "a.deb", 0).error(), kUnsafeDownloadDirectory);
  EXPECT_FALSE(fs::exists(elsewhere / "a.deb"));
  fs::remove(dir());

  {
    std::ofstream(dir()) << "not a directory";
  }
  EXPECT_EQ(begin_update(slot_, "a.deb", 0).error(), kUnsafeDownloadDirectory);
  fs::remove(dir());

  fs::create_directory(dir());
  for (fs::perms writable : {fs::perms::group_write, fs::perms::others_write}) {
    fs::permissions(dir(), fs::perms::owner_all | writable, fs::perm_options::replace);
    EXPECT_EQ(begin_update(slot_, "a.deb", 0).error(), kUnsafeDownloadDirectory);
  }
  fs::permissions(dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec,
                  fs::perm_options::replace);
  ASSERT_TRUE(begin_update(slot_, "a.deb", 0));  // readable by others is fine

  // The directory turns unsafe during the download.
  fs::permissions(dir(), fs::perms::owner_all | fs::perms::others_write, fs::perm_options::replace);
  EXPECT_EQ(append_update_chunk(slot_, "YWJj").error(), kUnsafeDownloadDirectory);
  EXPECT_EQ(check_update(slot_, std::nullopt).error(), kUnsafeDownloadDirectory);
  fs::permissions(dir(), fs::perms::owner_all, fs::perm_options::replace);

  // A symbolic link in place of the file is not followed.
  fs::remove(dir() / "a.deb");
  fs::create_symlink(elsewhere / "target.deb", dir() / "a.deb");
  EXPECT_EQ(begin_update(slot_, "a.deb", 0).error(), "Too many levels of symbolic links");
  EXPECT_FALSE(fs::exists(elsewhere / "target.deb"));

  if (geteuid() != 0) GTEST_SKIP() << "a directory of another user needs root";
  fs::remove(dir() / "a.deb");
  ASSERT_EQ(chown(dir().c_str(), 65534, 65534), 0);
  EXPECT_EQ(begin_update(slot_, "a.deb", 0).error(), kUnsafeDownloadDirectory);
}

TEST_F(UpdateCommands, ADiskThatFillsMidChunk) {
  ASSERT_TRUE(begin_update(slot_, "a.deb", 0));
  ASSERT_TRUE(append_update_chunk(slot_, testing::encode_base64(std::string(1000, 'x'))));

  // Files may grow to 4 KiB; past that, writes fail with EFBIG instead of a signal.
  struct sigaction ignore{}, old_action{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  limit.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &limit);
  auto full = append_update_chunk(slot_, testing::encode_base64(std::string(6000, 'y')));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);

  EXPECT_EQ(full ? "appended" : full.error(), "File too large");
  EXPECT_EQ(slot_.received, 1000u);
  EXPECT_EQ(fs::file_size(dir() / "a.deb"), 4096u);  // part of the chunk is in the file
  EXPECT_EQ(check_update(slot_, std::nullopt).error(), kIncompleteDownload);
}

// The page commands: arguments in order, answers as JSON, the slot from the state map.
class UpdatePageCommands : public UpdateCommands {
 protected:
  platform::shell::InvokeAnswer call(CommandBody body, std::string command, std::string payload,
                                     bool with_slot = true) {
    auto recorder = std::make_shared<testing::AnswerRecorder>();
    auto request =
        testing::make_request(std::move(command), nlohmann::json::parse(payload), recorder);
    request.app = platform::shell::AppHandle(with_slot ? app_ : testing::make_app_core());
    body(request);
    auto answers = recorder->answers();
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? std::unexpected("no answer") : answers[0].answer;
  }

  void SetUp() override {
    UpdateCommands::SetUp();
    app_ = testing::make_app_core();
    app_->state.emplace_if_absent<UpdateSlot>();
  }

  std::shared_ptr<platform::shell::detail::AppCore> app_;
};

TEST_F(UpdatePageCommands, ArgumentsAnswersAndErrors) {
  const std::string path = (dir() / "a.deb").string();
  auto negative =
      call(vemra_update_begin_command, "vemra_update_begin", R"({"filename":"a.deb","total":-5})");
  ASSERT_FALSE(negative);
  EXPECT_TRUE(
      negative.error().starts_with("invalid args `total` for command `vemra_update_begin`: "));
  EXPECT_FALSE(fs::exists(path));
  const std::pair<platform::shell::InvokeAnswer, platform::shell::InvokeAnswer> cases[] = {
      {call(vemra_update_chunk_command, "vemra_update_chunk", R"({"data":"YWJj"})"),
       std::unexpected(kNoDownloadInProgress)},
      {call(vemra_update_begin_command, "vemra_update_begin", R"({"total":3})"),
       std::unexpected("invalid args `filename` for command `vemra_update_begin`: command "
                       "vemra_update_begin missing required key filename")},
      {call(vemra_update_begin_command, "vemra_update_begin", R"({"filename":"a.deb","total":3})",
            false),
       std::unexpected(platform::shell::unmanaged_state_error("slot", "vemra_update_begin"))},
      {call(vemra_update_begin_command, "vemra_update_begin", R"({"filename":"a.deb","total":3})"),
       path},
      {call(vemra_update_chunk_command, "vemra_update_chunk", R"({})"),
       std::unexpected("invalid args `data` for command `vemra_update_chunk`: command "
                       "vemra_update_chunk missing required key data")},
      {call(vemra_update_chunk_command, "vemra_update_chunk", R"({"data":"YWJj"})"), 3},
      {call(vemra_update_install_command, "vemra_update_install", R"([1,2])"),
       std::unexpected(kInstallerFailedVerification)},  // any payload; no trailer
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].first, cases[i].second) << "call " << i;
  }
  EXPECT_EQ(contents(path), "abc");
}

}  // namespace
}  // namespace orvane
