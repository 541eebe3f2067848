// The language the panel's own pages start in, handed to them as window.__QX_BOOT_LANG.
#pragma once

#include <string>

#include "src/main/locale_vars.h"

namespace orvane {

// The first of LC_ALL, LC_MESSAGES, LANG whose part before the first '_', '.', '-' or '@',
// untrimmed and lower-cased by the Unicode mapping, is exactly two bytes long; empty when
// none is. LANGUAGE is not read.
std::string boot_language(const LocaleVars& vars);

}  // namespace orvane
