#include "src/main/panel_title.h"

#include <gtest/gtest.h>

#include "env_guard.h"

namespace orvane {
namespace {

using std::nullopt;

struct TitleCase {
  const char* what;
  LocaleVars vars;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  std::string_view title;
};

TEST(PanelTitle, FollowsTheLocaleVariables) {
  const TitleCase cases[] = {
      {"nothing set", {}, kEnglishTitle},
      {"no locale: LANGUAGE is not read", {"fa", nullopt, nullopt, nullopt}, kEnglishTitle},
      {"C locale", {"fa", nullopt, nullopt, "C"}, kEnglishTitle},
      {"POSIX locale", {"fa", nullopt, nullopt, "POSIX"}, kEnglishTitle},
      {"C.UTF-8 locale", {"fa", nullopt, nullopt, "C.UTF-8"}, kEnglishTitle},
      {"lower-case c is not the C locale", {"fa", nullopt, nullopt, "c"}, kPersianTitle},
      {"fa_IR.UTF-8", {nullopt, nullopt, nullopt, "fa_IR.UTF-8"}, kPersianTitle},
      {"FA_IR", {nullopt, nullopt, nullopt, "FA_IR"}, kPersianTitle},
      {"fa-AF", {nullopt, nullopt, nullopt, "fa-AF"}, kPersianTitle},
      {"prs_AF", {nullopt, nullopt, nullopt, "prs_AF"}, kPersianTitle},
      {"pes", {nullopt, nullopt, nullopt, "pes"}, kPersianTitle},
      {"per@euro", {nullopt, nullopt, nullopt, "per@euro"}, kPersianTitle},
      {"LC_ALL comes first", {nullopt, "en_US.UTF-8", nullopt, "fa_IR.UTF-8"}, kEnglishTitle},
      {"blank LC_ALL is skipped for LC_MESSAGES",
       {nullopt, "   ", "fa_IR", "en_US"},
       kPersianTitle},
      {"blank LC_ALL is skipped for LANG", {nullopt, " \t", nullopt, "fa_IR"}, kPersianTitle},
      {"empty LC_MESSAGES is skipped", {nullopt, nullopt, "", "fa"}, kPersianTitle},
      {"locale trimmed", {nullopt, nullopt, nullopt, "\u00a0 fa_IR \n"}, kPersianTitle},
      {"vertical tab trimmed", {nullopt, nullopt, nullopt, "fa_IR\v"}, kPersianTitle},
      {"vertical tabs around", {nullopt, nullopt, nullopt, "\vfa\v"}, kPersianTitle},
      {"vertical tab in LANGUAGE", {"\vfa\v:en", nullopt, nullopt, "en_US"}, kPersianTitle},
      {"trimmed C locale", {"fa", nullopt, nullopt, " C "}, kEnglishTitle},
      {"LANGUAGE fa:en", {"fa:en", nullopt, nullopt, "en_US.UTF-8"}, kPersianTitle},
      {"LANGUAGE en:fa", {"en:fa", nullopt, nullopt, "en_US.UTF-8"}, kEnglishTitle},
      {"LANGUAGE :fa", {":fa", nullopt, nullopt, "en_US.UTF-8"}, kPersianTitle},
      {"LANGUAGE with blank pieces", {" : \t: fa :en", nullopt, nullopt, "en_US"}, kPersianTitle},
      {"LANGUAGE en over a Persian locale", {"en", nullopt, nullopt, "fa_IR.UTF-8"}, kEnglishTitle},
      {"LANGUAGE of colons only", {":::", nullopt, nullopt, "fa_IR.UTF-8"}, kPersianTitle},
      {"blank LANGUAGE", {"  ", nullopt, nullopt, "fa_IR.UTF-8"}, kPersianTitle},
      {"empty LANGUAGE", {"", nullopt, nullopt, "en_US"}, kEnglishTitle},
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(panel_title_for(c.vars), c.title) << c.what;
  }
}

TEST(PanelTitle, PersianLocaleCodes) {
  const std::pair<std::string_view, bool> cases[] = {
      {"fa", true},     {"FA", true},       {"Fas", true},  {"per", true},  {"pes_IR", true},
      {"prs-AF", true}, {"fa.UTF-8", true}, {"fa@x", true}, {" fa ", true}, {"fasi", false},
      {"f", false},     {"farsi", false},   {"", false},    {"  ", false},  {"en", false},
      {"_fa", false},   {"\u0641a", false},
  };
  for (const auto& [value, persian] : cases) {
    EXPECT_EQ(is_persian_locale(value), persian) << value;
  }
}

TEST(PanelTitle, ReadsTheEnvironmentAndTreatsInvalidTextAsAbsent) {
  testing::EnvGuard env;
  env.set("LANGUAGE", "fa");
  env.set("LC_ALL", nullopt);
  env.set("LC_MESSAGES", nullopt);
  env.set("LANG", "\xff\xfe");
  EXPECT_EQ(panel_title_for_locale(), kEnglishTitle);  // no valid locale at all

  env.set("LC_ALL", "fa_IR.\xc0\xaf");
  env.set("LANG", "fa_IR.UTF-8");
  env.set("LANGUAGE", "\xed\xa0\x80");  // an encoded surrogate
  EXPECT_EQ(panel_title_for_locale(), kPersianTitle);

  env.set("LANGUAGE", "en");
  EXPECT_EQ(panel_title_for_locale(), kEnglishTitle);
}

}  // namespace
}  // namespace orvane
