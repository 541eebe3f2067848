// What the running application holds; shared by every AppHandle.
#pragma once

#include <glib.h>

#include <memory>
#include <vector>

#include "platform/shell/context.h"
#include "platform/shell/extension.h"
#include "platform/shell/main_queue.h"
#include "platform/shell/state_map.h"
#include "platform/shell/window_registry.h"

namespace platform::shell::detail {

struct AppCore {
  AppCore(std::shared_ptr<MainQueue> queue, ApplicationContext context,
          std::vector<Extension> extensions)
      : queue(std::move(queue)),
        context(std::move(context)),
        extensions(std::move(extensions)),
        loop(g_main_loop_new(g_main_context_default(), FALSE)) {}
  ~AppCore() { g_main_loop_unref(loop); }
  AppCore(const AppCore&) = delete;
  AppCore& operator=(const AppCore&) = delete;

  // Main thread: ends the event loop with `code`, unless it is already ending. From here on
  // no posted task runs and posting fails.
  void end_loop(int code) {
    if (ending) return;
    ending = true;
    exit_code = code;
    queue->close();
    g_main_loop_quit(loop);
  }

  const std::shared_ptr<MainQueue> queue;
  StateMap state;
  const ApplicationContext context;
  const std::vector<Extension> extensions;
  WindowRegistry windows;

  // Main thread only.
  GMainLoop* const loop;
  int exit_code = 0;
  bool ending = false;  // once set, closing windows no longer decides the exit code
};

}  // namespace platform::shell::detail
