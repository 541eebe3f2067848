#include "src/main/panel_title.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/common/unicode_text.h"

namespace orvane {
namespace {

using platform::common::trim_unicode_space;

constexpr std::array<std::string_view, 5> kPersianCodes = {"fa", "fas", "per", "pes", "prs"};

std::optional<std::string_view> locale_of(const LocaleVars& vars) {
  for (const auto* value : {&vars.lc_all, &vars.lc_messages, &vars.lang}) {
    if (!*value) continue;
    const std::string_view trimmed = trim_unicode_space(**value);
    if (!trimmed.empty()) return trimmed;
  }
  return std::nullopt;
}

bool is_c_locale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// The first entry of the colon-separated list that is not blank.
std::optional<std::string_view> first_language(const std::optional<std::string>& language) {
  if (!language) return std::nullopt;
  std::string_view rest = trim_unicode_space(*language);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view piece = trim_unicode_space(rest.substr(0, colon));
    if (!piece.empty()) return piece;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::string title(bool persian) { return std::string(persian ? kPersianTitle : kEnglishTitle); }

}  // namespace

std::string panel_title_for_locale() { return panel_title_for(read_locale_vars()); }

std::string panel_title_for(const LocaleVars& vars) {
  const auto locale = locale_of(vars);
  if (!locale || is_c_locale(*locale)) return title(false);
  if (const auto language = first_language(vars.language))
    return title(is_persian_locale(*language));
  return title(is_persian_locale(*locale));
}

bool is_persian_locale(std::string_view value) {
  const std::string_view trimmed = trim_unicode_space(value);
  std::string language(trimmed.substr(0, trimmed.find_first_of("-.@_")));
  for (char& c : language) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return !language.empty() && std::ranges::find(kPersianCodes, language) != kPersianCodes.end();
}

}  // namespace orvane
