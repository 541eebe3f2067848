/*
 * Checks that the running program's file is found, also when its link carries a deletion mark.
 */
#include "platform/common/own_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using platform::common::own_program_file;
using platform::common::program_file_of_link;

TEST(OwnProgram, IsTheRunningTestProgram) {
  const auto program = own_program_file();
  ASSERT_TRUE(program) << program.error().message();
  EXPECT_EQ(program->filename(), "common_tests");
}

TEST(OwnProgram, AReplacedProgramIsMeantByItsPath) {
  char pattern[] = "/tmp/vemra-program-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  // Linux adds " (deleted)" to the link of a removed program. The suffix is cut only if no file
  // has the full name, so this existing file keeps its own.
  const auto really_named = dir / "odd (deleted)";
  std::ofstream(really_named).put('x');
  EXPECT_EQ(program_file_of_link(dir / "vemra-orvane"), dir / "vemra-orvane");
  EXPECT_EQ(program_file_of_link(dir / "vemra-orvane (deleted)"), dir / "vemra-orvane");
  EXPECT_EQ(program_file_of_link(really_named), really_named);
  std::filesystem::remove_all(dir);
}

}  // namespace
