#include "src/main/boot_language.h"

#include <string_view>

#include <glib.h>

namespace orvane {
namespace {

// Unicode's full lower-case mapping without locale rules: the simple mapping except for
// U+0130, the one character whose unconditional lower case is two characters. (The
// final-sigma rule never changes a length, and "Σ" alone maps to "σ" under it too.)
std::string to_lower(std::string_view text) {
  std::string lowered;
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (c == 0x130) {
      lowered += "i\u0307";
      continue;
    }
    char buffer[6];
    lowered.append(buffer,
                   static_cast<std::size_t>(g_unichar_to_utf8(g_unichar_tolower(c), buffer)));
  }
  return lowered;
}

}  // namespace

std::string boot_language(const LocaleVars& vars) {
  for (const auto* value : {&vars.lc_all, &vars.lc_messages, &vars.lang}) {
    if (!*value) continue;
    const std::string_view text = **value;
    std::string language = to_lower(text.substr(0, text.find_first_of("_.-@")));
    if (language.size() == 2) return language;
  }
  return {};
}

}  // namespace orvane
