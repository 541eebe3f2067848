// An application without GTK or windows: its state map and an event loop proxy whose tasks
// run when the test iterates the default main context.
#pragma once

#include <memory>
#include <vector>

#include "platform/shell/app_core.h"

namespace orvane::testing {

inline std::shared_ptr<platform::shell::detail::AppCore> make_app_core() {
  auto queue = std::make_shared<platform::shell::detail::MainQueue>(g_main_context_default());
  return std::make_shared<platform::shell::detail::AppCore>(
      std::move(queue), platform::shell::ApplicationContext{},
      std::vector<platform::shell::Extension>{});
}

}  // namespace orvane::testing
