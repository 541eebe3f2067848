/*
 * Drives the watch that notices a sign-out made elsewhere, using a stamp file in a temporary
 * directory and a fake window that counts calls. A stamp newer than last_signed_out_seen must
 * clear the browsing data and navigate to the wall; otherwise the window is only asked whether it
 * still answers. Because that mark is shared by the whole process, each test starts by resetting
 * it.
 */
#include "src/signin/signed_out_watch.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "src/signin/last_signed_out_seen.h"
#include "tests/unit/shared-signin/temp_dir.h"

namespace orvane {
namespace {

const std::string kWall = "https://app.example/app/orvane?standalone=1";

// Counts what a step asks of the window; navigation and the address query succeed unless told.
struct FakeWindow {
  int clears = 0;
  std::vector<std::string> navigations;
  int probes = 0;
  bool navigate_ok = true;
  bool answers = true;

  // The callbacks capture `this`, so the fake must stay in place for as long as the handle is
  // used.
  WatchedWindow handle() {
    return {
        .clear_browsing_data = [this] { ++clears; },
        .navigate =
            [this](const platform::url::Url& address) {
              navigations.emplace_back(address.href());
              return navigate_ok;
            },
        .answers =
            [this] {
              ++probes;
              return answers;
            },
    };
  }
};

class SignedOutWatch : public testing::Test {
 protected:
  void SetUp() override {
    ::chmod(dir.path().c_str(), 0700);
    // Without this reset a mark left by an earlier test could make a fresh stamp look old.
    mark_signed_out_seen(0);
  }

  void write_stamp(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step reads it.
    std::ofstream(dir.path() / "signed-out-at", std::ios::trunc) << text;
  }

  bool step(const std::string& wall = kWall) {
    testing::internal::CaptureStderr();
    const bool alive = signed_out_watch_step(window.handle(), wall);
    log = testing::internal::GetCapturedStderr();
    return alive;
  }

  signin::test::TempDir dir;
  // Declared after `dir` because its initialiser uses the directory's path.
  signin::test::ScopedEnv signin_dir{"VEMRA_SIGNIN_DIR", dir.path().string()};
  FakeWindow window;
  std::string log;
};

constexpr char kReaction[] =
    "[vemra-signin] signed out elsewhere: clearing this app's cookies and showing the sign-in "
    "wall\n";

TEST_F(SignedOutWatch, ReactsOnceToANewerStamp) {
  mark_signed_out_seen(1000);
  write_stamp("1001\n");
  EXPECT_TRUE(step());
  EXPECT_EQ(log, kReaction);
  EXPECT_EQ(window.clears, 1);
  EXPECT_EQ(window.navigations, std::vector<std::string>{kWall});
  // A successful navigation already shows that the window is alive, so no probe follows.
  EXPECT_EQ(window.probes, 0);
  EXPECT_EQ(last_signed_out_seen.load(), 1001);

  EXPECT_TRUE(step());  // the same stamp again: only the sign of life
  EXPECT_EQ(log, "");
  EXPECT_EQ(window.clears, 1);
  EXPECT_EQ(window.probes, 1);
}

TEST_F(SignedOutWatch, StampsThatAreNotNewerOnlyProbe) {
  mark_signed_out_seen(1000);
  // Equal, older and unreadable stamps alike must leave the mark at 1000 and cause no log line.
  for (const char* stamp : {"1000\n", "999\n", "-5\n", "later\n", "", " 1e9 "}) {
    write_stamp(stamp);
    EXPECT_TRUE(step()) << stamp;
    EXPECT_EQ(log, "") << stamp;
  }
  mark_signed_out_seen(0);
  write_stamp("-1\n");
  EXPECT_TRUE(step());
  EXPECT_EQ(window.clears, 0);
  EXPECT_TRUE(window.navigations.empty());
  // Six stamps in the loop and the -1 afterwards make seven steps, each with one probe.
  EXPECT_EQ(window.probes, 7);
  EXPECT_EQ(last_signed_out_seen.load(), 0);
}

TEST_F(SignedOutWatch, MissingStampFileIsZero) {
  mark_signed_out_seen(-10);
  EXPECT_TRUE(step());
  EXPECT_EQ(window.clears, 1);  // 0 is newer than -10
  EXPECT_EQ(last_signed_out_seen.load(), 0);
}

TEST_F(SignedOutWatch, EndsWhenTheWebViewNoLongerAnswers) {
  window.answers = false;
  // There is no stamp file yet, which counts as 0 and is not newer than the mark 0, so the result
  // comes from the probe.
  EXPECT_FALSE(step());

  write_stamp("5\n");
  window.navigate_ok = false;
  EXPECT_FALSE(step());  // a failed navigation after a newer stamp
  // The mark moves to 5 although the navigation failed, so the same stamp does not cause a second
  // clearing.
  EXPECT_EQ(last_signed_out_seen.load(), 5);
  EXPECT_EQ(window.clears, 1);
}

TEST_F(SignedOutWatch, UnparsableWallAddressOnlyClearsAndProbes) {
  write_stamp("7\n");
  window.answers = false;
  // With no address to go to, the step falls back to the probe, whose false becomes the result.
  EXPECT_FALSE(step("not an address"));
  EXPECT_EQ(log, kReaction);
  EXPECT_EQ(window.clears, 1);
  EXPECT_TRUE(window.navigations.empty());
  EXPECT_EQ(window.probes, 1);
}

TEST_F(SignedOutWatch, FocusListenerActsOnFocusGainedOnly) {
  using Kind = platform::shell::WindowEvent::Kind;
  write_stamp("9\n");
  const platform::shell::WindowEvent ignored[] = {
      {Kind::Focused, false},        {Kind::Resized, true},   {Kind::Moved, true},
      {Kind::CloseRequested, false}, {Kind::Destroyed, true}, {Kind::ScaleFactorChanged, true},
  };
  const auto handle = window.handle();
  // The stamp 9 is waiting all this time, so acting on one of these events would show up as a
  // clear.
  for (const auto& event : ignored) on_main_window_focused(event, handle, kWall);
  EXPECT_EQ(window.clears + window.probes, 0);
  EXPECT_EQ(last_signed_out_seen.load(), 0);

  testing::internal::CaptureStderr();
  on_main_window_focused({Kind::Focused, true}, handle, kWall);
  // The first focus event has already marked 9 as seen, so this one only probes.
  on_main_window_focused({Kind::Focused, true}, handle, kWall);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kReaction);
  EXPECT_EQ(window.clears, 1);
  EXPECT_EQ(window.probes, 1);
}

}  // namespace
}  // namespace orvane
