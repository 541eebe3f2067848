#include "src/main/locale_vars.h"

#include "src/main/env_text.h"

namespace orvane {

LocaleVars read_locale_vars() {
  return {env_text("LANGUAGE"), env_text("LC_ALL"), env_text("LC_MESSAGES"), env_text("LANG")};
}

}  // namespace orvane
