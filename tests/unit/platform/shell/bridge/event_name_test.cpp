/*
 * Checks which event names are accepted, how long they may be, and that emit_event applies the
 * check before it uses the application.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/shell/bridge/emit_event.h"
#include "platform/shell/bridge/event_name.h"

namespace {

using platform::shell::bridge::is_valid_event_name;

// The four marks are `-`, `/`, `:` and `_`. Letters are ASCII only, so `é` is refused, as is the
// empty name.
TEST(EventName, LettersDigitsAndFourMarksOnly) {
  for (const char* name : {"vemra://update-progress", "a", "Z9", "x_y-z/w:v", "::", "0"}) {
    EXPECT_TRUE(is_valid_event_name(name)) << name;
  }
  for (const char* name :
       {"", " ", "a b", "a.b", "a'b", "a\"b", "a)b", "a;b", "a\\b", "é", "a\nb", "a<b"}) {
    EXPECT_FALSE(is_valid_event_name(name)) << name;
  }
  // The explicit length keeps the NUL in the name; as a C string it would be just `a`, which is
  // valid.
  EXPECT_FALSE(is_valid_event_name(std::string_view("a\0b", 3)));
}

TEST(EventName, LengthIsBounded) {
  using platform::shell::bridge::event_name_error;
  using platform::shell::bridge::kEventNameTooLong;
  using platform::shell::bridge::kMaxEventNameBytes;
  // A null result means no error, and the limit itself is still allowed.
  EXPECT_EQ(event_name_error(std::string(kMaxEventNameBytes, 'a')), nullptr);
  EXPECT_STREQ(event_name_error(std::string(kMaxEventNameBytes + 1, 'a')), kEventNameTooLong);
  EXPECT_STREQ(event_name_error(std::string(32 << 20, 'a')), kEventNameTooLong);
}

TEST(EventName, EmitRefusesABadNameBeforeTouchingTheApplication) {
  // No application behind the handle: the name check must come first.
  platform::shell::AppHandle app(nullptr);
  auto sent = platform::shell::emit_event(app, "bad name", nullptr);
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().message, platform::shell::bridge::kInvalidEventName);
}

}  // namespace
