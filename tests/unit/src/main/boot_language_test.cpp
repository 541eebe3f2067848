/*
 * Shows how the start-up language is chosen from locale variables: the first value whose language
 * part, once lower-cased, is exactly two bytes long wins, and an empty string means that none did.
 * The table hands the values over directly, while the last test sets environment variables and
 * reads them back through read_locale_vars.
 */
#include "src/main/boot_language.h"

#include <gtest/gtest.h>

#include "env_guard.h"
#include "src/main/locale_vars.h"

namespace orvane {
namespace {

using std::nullopt;

TEST(BootLanguage, TakesTheFirstTwoByteLanguagePart) {
  // The first column is ignored and the others are tried from left to right. An unfit value is
  // passed over and does not end the search: "french", "xx", "fa" gives "xx". The length is taken
  // after lower-casing, so U+0130, two bytes before and three after, loses to "fa".
  const std::pair<LocaleVars, std::string> cases[] = {
      {{nullopt, nullopt, nullopt, "fa_IR.UTF-8"}, "fa"},
      {{nullopt, "C", nullopt, "de_DE.UTF-8"}, "de"},
      {{nullopt, nullopt, nullopt, "EN"}, "en"},
      {{nullopt, nullopt, nullopt, "zh-Hant_TW"}, "zh"},
      {{nullopt, nullopt, nullopt, "sr@latin"}, "sr"},
      {{nullopt, "eng", nullopt, nullopt}, ""},
      {{nullopt, nullopt, nullopt, " en_US"}, ""},  // nothing is trimmed
      {{}, ""},
      {{"fa", nullopt, nullopt, nullopt}, ""},  // LANGUAGE is not read
      {{nullopt, "C.UTF-8", "POSIX", "C"}, ""},
      {{nullopt, "", "it_IT", "fa"}, "it"},
      {{nullopt, "french", "xx", "fa"}, "xx"},
      {{nullopt, nullopt, nullopt, "\u03a3"}, "\u03c3"},     // Σ lower-cases to σ, 2 bytes
      {{nullopt, nullopt, nullopt, "\u00c9_FR"}, "\u00e9"},  // É to é
      {{nullopt, "\u0130", nullopt, "fa"},
       "fa"},  // İ lower-cases to i and a combining dot: 3 bytes
      {{nullopt, nullopt, nullopt, "\u0641"}, "\u0641"},  // an Arabic-script letter, 2 bytes
  };
  for (const auto& [vars, language] : cases) {
    EXPECT_EQ(boot_language(vars), language)
        << vars.lc_all.value_or("-") << " / " << vars.lc_messages.value_or("-") << " / "
        << vars.lang.value_or("-");
  }
}

TEST(BootLanguage, InvalidTextCountsAsUnset) {
  testing::EnvGuard env;
  // These two bytes would pass the length rule, so only the check for valid text can reject them
  // and let LANG decide.
  env.set("LC_ALL", "\xff\xff");
  env.set("LC_MESSAGES", "de\x80");
  env.set("LANG", "pt_BR.UTF-8");
  EXPECT_EQ(boot_language(read_locale_vars()), "pt");
}

}  // namespace
}  // namespace orvane
