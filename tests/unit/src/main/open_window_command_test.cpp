#include "src/main/open_window_command.h"

#include <gtest/gtest.h>

#include "config/build_settings.h"
#include "src/main/init_script.h"
#include "src/main/open_app_window_command.h"
#include "tests/unit/src/main/test_request.h"

namespace orvane {
namespace {

using nlohmann::json;
using platform::shell::InvokeAnswer;
using testing::AnswerRecorder;
using testing::make_request;

TEST(CleanWindowLabel, KeepsAsciiLettersDigitsDashAndUnderscoreUpTo48) {
  const std::string sixty(60, 'a');
  struct Case {
    std::optional<std::string> label;
    std::string cleaned;
  };
  const Case cases[] = {
      {std::nullopt, "vemra-game"},
      {"", "vemra-game"},
      {"battle one!", "battleone"},
      {"!?. ,;:", "vemra-game"},
      {sixty, std::string(48, 'a')},
      {"ورود۱2", "2"},
      {"private-A_9", "private-A_9"},
      {std::string(47, 'b') + "!!c" + "dddd", std::string(47, 'b') + "c"},
      {"main", "main"},
      {std::string("a\0b", 3), "ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clean_window_label(c.label), c.cleaned) << c.label.value_or("(none)");
  }
}

TEST(DefaultWindowTitle, GivenTitleEvenEmptyElseThePlatformName) {
  EXPECT_EQ(default_window_title(std::nullopt), "ومرا");
  EXPECT_EQ(default_window_title(""), "");
  EXPECT_EQ(default_window_title("Battle"), "Battle");
}

TEST(SecondaryWindowBuilder, HoldsTheSettingsOfANewWindow) {
  const auto address = platform::url::parse("https://app.example.ir/app/game?x=1");
  ASSERT_TRUE(address);
  const auto builder = secondary_window_builder("vemra-battle-1", *address, "Battle", {1000.5, 700},
                                                "https://app.example.ir/app/p");
  EXPECT_EQ(builder.label, "vemra-battle-1");
  EXPECT_EQ(builder.address.kind, platform::shell::WindowAddress::Kind::External);
  EXPECT_EQ(builder.address.value, "https://app.example.ir/app/game?x=1");
  EXPECT_EQ(builder.title, "Battle");
  EXPECT_EQ(builder.inner_size.width, 1000.5);
  EXPECT_EQ(builder.inner_size.height, 700);
  EXPECT_TRUE(builder.focused);
  EXPECT_TRUE(builder.visible);
  EXPECT_FALSE(builder.maximized);
  EXPECT_FALSE(builder.min_inner_size);
  EXPECT_EQ(builder.init_scripts,
            std::vector<std::string>{panel_init_script("https://app.example.ir/app/p")});
}

// The app handle of these requests is null: an answer proves that no window was looked up
// or built, and no process was started.
InvokeAnswer answer_of(std::string command, std::string_view payload,
                       void (*body)(platform::shell::InvokeRequest&)) {
  auto recorder = std::make_shared<AnswerRecorder>();
  auto request = make_request(command, json::parse(payload), recorder);
  body(request);
  auto answers = recorder->answers();
  EXPECT_EQ(answers.size(), 1u);
  return answers.empty() ? InvokeAnswer() : answers[0].answer;
}

InvokeAnswer failure(std::string text) { return std::unexpected(std::move(text)); }

TEST(OpenWindowCommands, RefuseAddressesOffTheApplicationHostAndBadArguments) {
  const std::string app(build_settings::app_host);
  const std::string other(build_settings::other_host);
  struct Case {
    std::string payload;
    std::string open_window;      // answer of vemra_open_window
    std::string open_app_window;  // answer of vemra_open_app_window
  };
  const Case cases[] = {
      {R"({"url":"http://)" + app + R"(/app/x"})", "vemra_open_window: foreign host refused",
       "foreign host refused"},
      {R"({"url":"https://)" + other + R"(/app/x"})", "vemra_open_window: foreign host refused",
       "foreign host refused"},
      {R"({"url":"/app/x"})", "vemra_open_window: bad address", "bad address"},
      {R"({"url":"https://)" + app + R"(:99999/"})", "vemra_open_window: bad address",
       "bad address"},
      {R"({"url":5})",
       "invalid args `url` for command `vemra_open_window`: invalid type: integer `5`, expected "
       "a string",
       "invalid args `url` for command `vemra_open_app_window`: invalid type: integer `5`, "
       "expected a string"},
      {R"({})",
       "invalid args `url` for command `vemra_open_window`: command vemra_open_window missing "
       "required key url",
       "invalid args `url` for command `vemra_open_app_window`: command vemra_open_app_window "
       "missing required key url"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_of("vemra_open_window", c.payload, vemra_open_window), failure(c.open_window))
        << c.payload;
    EXPECT_EQ(answer_of("vemra_open_app_window", c.payload, vemra_open_app_window),
              failure(c.open_app_window))
        << c.payload;
  }
}

TEST(OpenWindowCommands, EveryArgumentOfANewWindowIsCheckedBeforeTheAddress) {
  const std::string url = "https://" + std::string(build_settings::app_host) + "/app/x";
  struct Case {
    std::string payload;
    std::string error;
  };
  const Case cases[] = {
      {R"({"url":"ftp://x","width":"1"})",
       "invalid args `width` for command `vemra_open_window`: invalid type: string \"1\", "
       "expected a number"},
      {R"({"url":")" + url + R"(","height":{}})",
       "invalid args `height` for command `vemra_open_window`: invalid type: object, expected a "
       "number"},
      {R"({"url":")" + url + R"(","label":7})",
       "invalid args `label` for command `vemra_open_window`: invalid type: integer `7`, "
       "expected a string"},
      {R"({"url":"/x","title":false})",
       "invalid args `title` for command `vemra_open_window`: invalid type: boolean `false`, "
       "expected a string"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_of("vemra_open_window", c.payload, vemra_open_window), failure(c.error))
        << c.payload;
  }
}

}  // namespace
}  // namespace orvane
