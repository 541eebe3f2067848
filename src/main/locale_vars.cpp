#include "src/main/locale_vars.h"

#include "platform/common/env_text.h"

namespace orvane {

using platform::common::env_text;

LocaleVars read_locale_vars() {
  return {env_text("LANGUAGE"), env_text("LC_ALL"), env_text("LC_MESSAGES"), env_text("LANG")};
}

}  // namespace orvane
