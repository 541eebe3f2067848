/*
 * Checks both ends of a call over the IPC scheme: reading the command from the request path, and
 * writing the answer as JSON under `ok` or `err`.
 */
#include <gtest/gtest.h>

#include "platform/shell/bridge/ipc_answer.h"
#include "platform/shell/bridge/ipc_scheme.h"

namespace {

using namespace platform::shell::bridge;

TEST(IpcTransport, CommandFromPathDecodesPercentEscapes) {
  struct Case {
    const char* path;
    const char* command;
  };
  // One leading slash is dropped, then escapes are decoded: `/plugin%3Aapp%7Cversion` gives
  // `plugin:app|version`. An escape that is cut short or not hexadecimal stays as written, so
  // `/%4` gives `%4`.
  const Case cases[] = {
      {"/plugin%3Aapp%7Cversion", "plugin:app|version"},
      {"/vemra_app_ready", "vemra_app_ready"},
      {"/a%20b%2F%25", "a b/%"},
      {"/%e2%80%94", "\xe2\x80\x94"},
      {"/100%", "100%"},
      {"/%4", "%4"},
      {"/%zz", "%zz"},
      {"", ""},
      {"//x", "/x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_from_path(c.path), c.command) << c.path;
  }
}

TEST(IpcTransport, AnswerBodies) {
  EXPECT_EQ(answer_body(nlohmann::json("1.0.0")), R"({"ok":"1.0.0"})");
  EXPECT_EQ(answer_body(nlohmann::json(nullptr)), R"({"ok":null})");
  EXPECT_EQ(answer_body(nlohmann::json::array({1, 2})), R"({"ok":[1,2]})");
  EXPECT_EQ(answer_body(std::unexpected(std::string("Command x not allowed by ACL"))),
            R"({"err":"Command x not allowed by ACL"})");
  // Text that is not UTF-8 still makes a readable answer.
  EXPECT_EQ(answer_body(std::unexpected(std::string("bad \xff"))),
            "{\"err\":\"bad \xef\xbf\xbd\"}");
}

}  // namespace
