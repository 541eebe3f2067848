// The locale variables of the environment, as Unicode text.
#pragma once

#include <optional>
#include <string>

namespace orvane {

// Each is absent when the variable is unset or not valid UTF-8.
struct LocaleVars {
  std::optional<std::string> language;  // LANGUAGE
  std::optional<std::string> lc_all;
  std::optional<std::string> lc_messages;
  std::optional<std::string> lang;
};

LocaleVars read_locale_vars();

}  // namespace orvane
