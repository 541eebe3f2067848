#include "src/main/speech_arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/unit/src/main/repeated_text.h"

namespace orvane {
namespace {

using testing::repeated;

TEST(SpeechRate, MapsRatesToTheEngineScale) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float rate;
    int value;
  } cases[] = {
      {1.0f, 0},    {0.5f, -50},  {1.5f, 50},   {2.0f, 100},        {10.0f, 100},
      {kInf, 100},  {0.1f, -90},  {0.0f, -90},  {-3.0f, -90},       {-kInf, -90},
      {0.75f, -25}, {1.25f, 25},  {1.125f, 13}, {0.875f, -13},      {1.005f, 0},
      {0.995f, 0},  {1.994f, 99}, {0.2f, -80},  {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(speech_rate_value(c.rate), c.value) << c.rate;
}

TEST(SpeechLanguage, CodeIsThePartBeforeTheFirstSeparator) {
  const struct {
    std::string_view lang;
    std::string_view code;
  } cases[] = {
      {"fa-IR", "fa"},      {"en_US", "en"}, {"de", "de"},         {"", ""},
      {"-x", ""},           {"_x", ""},      {"zh-Hant-TW", "zh"}, {"pt_BR-x", "pt"},
      {"sr-Latn_RS", "sr"},
  };
  for (const auto& c : cases) EXPECT_EQ(speech_language_code(c.lang), c.code) << c.lang;
}

TEST(SpeechText, CutCountsCharactersNotBytes) {
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {repeated("a", 500), repeated("a", 400)},
      {repeated("ش", 500), repeated("ش", 400)},                 // two bytes each
      {repeated("€", 399) + "😀x", repeated("€", 399) + "😀"},  // three and four bytes
      {repeated("😀", 400), repeated("😀", 400)},
      {repeated("b", 399), repeated("b", 399)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(first_scalars(c.text, kLongestSpokenText), c.kept);
  EXPECT_EQ(first_scalars("abc", 0), "");
}

TEST(SpeechCommandLine, OptionsThenTheEndMarkerThenTheText) {
  using Argv = std::vector<std::string>;
  EXPECT_EQ(speak_command("spd-say", "-x salam", std::nullopt, 1.0f),
            (Argv{"spd-say", "-r", "0", "--", "-x salam"}));
  EXPECT_EQ(speak_command("spd-say", " hi", "fa-IR", 0.5f),
            (Argv{"spd-say", "-r", "-50", "-l", "fa", "--", " hi"}));
  EXPECT_EQ(speak_command("spd-say", "hi", "", 2.0f),
            (Argv{"spd-say", "-r", "100", "-l", "", "--", "hi"}));
}

}  // namespace
}  // namespace orvane
