#include "src/main/mode_scan.h"

#include <algorithm>

namespace orvane {

StartMode scan_mode(std::span<const std::string> items) {
  const auto has = [&](std::string_view flag) {
    return std::ranges::find(items, flag) != items.end();
  };
  if (has(kSigninStateFlag)) return StartMode::signin_state;
  if (has(kSignoutFlag)) return StartMode::signout;
  return StartMode::shell;
}

}  // namespace orvane
