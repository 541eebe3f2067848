// The main window's title: the panel's name, in Persian when the message language is Persian.
#pragma once

#include <string>
#include <string_view>

#include "src/main/locale_vars.h"

namespace orvane {

inline constexpr std::string_view kEnglishTitle = "Orvane";
inline constexpr std::string_view kPersianTitle = "اوروان";

// Reads the locale variables at the moment of the call.
std::string panel_title_for_locale();

// The locale is the first of LC_ALL, LC_MESSAGES, LANG that is not blank; none, or a C or
// POSIX locale, gives the English title. Otherwise the first non-blank entry of LANGUAGE
// decides, or the locale itself when LANGUAGE has none.
std::string panel_title_for(const LocaleVars& vars);

// True when the language part of `value` (before the first '-', '.', '@' or '_', trimmed,
// ASCII letters lower-cased) is fa, fas, per, pes or prs.
bool is_persian_locale(std::string_view value);

}  // namespace orvane
