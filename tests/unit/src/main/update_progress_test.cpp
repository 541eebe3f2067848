/*
 * Checks update_percent against a table of received and total counts, then checks that
 * update_progress_json writes its three members in a fixed order with no blanks.
 */
#include "src/main/update_progress.h"

#include <gtest/gtest.h>

#include <tuple>

namespace orvane {
namespace {

TEST(UpdatePercent, RoundsHalfAwayFromZeroAndStopsAtAHundred) {
  // Halves round up: 1 of 200 is 0.5 and gives 1, 199 of 200 is 99.5 and gives 100. A total of 0
  // gives -1 even when bytes were received.
  const std::tuple<std::uint64_t, std::uint64_t, std::int32_t> cases[] = {
      {1, 3, 33},
      {2, 3, 67},
      {1, 200, 1},
      {0, 200, 0},
      {0, 0, -1},
      {5, 0, -1},
      {3, 3, 100},
      {4, 3, 100},
      {1000, 1, 100},
      {199, 200, 100},
      {UINT64_MAX, UINT64_MAX, 100},
  };
  for (const auto& [received, total, percent] : cases) {
    EXPECT_EQ(update_percent(received, total), percent) << received << "/" << total;
  }
}

TEST(UpdateProgressJson, MembersInOrderWithoutBlanks) {
  EXPECT_EQ(update_progress_json({.received = 2, .total = 3, .percent = 67}).dump(),
            R"({"received":2,"total":3,"percent":67})");
  EXPECT_EQ(
      update_progress_json({.received = 18446744073709551615u, .total = 0, .percent = -1}).dump(),
      R"({"received":18446744073709551615,"total":0,"percent":-1})");
}

}  // namespace
}  // namespace orvane
