#include "platform/shell/shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/shell/app_core.h"
#include "platform/shell/default_icon.h"
#include "platform/shell/extension.h"
#include "platform/shell/website_data.h"
#include "platform/shell/window_record.h"

namespace platform::shell {
namespace {

// Main thread only: the application that run_shell is running, for cleanup_before_exit.
std::weak_ptr<detail::AppCore> running_app;

// The default web context is process-wide, so its hooks run once per process, before the
// first web view is made.
void prepare_web_context(const detail::AppCore& core, const AppHandle& app) {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  WebKitWebContext* context = webkit_web_context_get_default();
  for (const Extension& extension : core.extensions) {
    if (extension.on_web_context) extension.on_web_context(context, app);
  }
}

// Main thread: no task runs any more and every window is destroyed.
void shut_down(detail::AppCore& core) {
  core.end_loop(core.exit_code);
  for (const auto& record : core.windows.take_all()) {
    if (record->window) gtk_widget_destroy(GTK_WIDGET(record->window.get()));
    record->state = detail::WindowRecord::State::Gone;
  }
}

}  // namespace

Result<int> run_shell(ShellOptions options) {
  if (!gtk_init_check(nullptr, nullptr)) return shell_error("failed to initialise GTK");

  std::vector<Extension> extensions = builtin_extensions(options);
  auto queue = std::make_shared<detail::MainQueue>(g_main_context_default());
  auto core = std::make_shared<detail::AppCore>(std::move(queue), std::move(options.context),
                                                std::move(extensions));
  running_app = core;
  const AppHandle app(core);

  detail::set_default_window_icon(core->context.icon);
  make_website_data_private();
  prepare_web_context(*core, app);

  if (options.setup) {
    Result<void> setup = options.setup(app);
    if (!setup) {
      shut_down(*core);
      return shell_error("Failed to setup app: " + setup.error().message);
    }
  }
  if (!core->ending) g_main_loop_run(core->loop);
  shut_down(*core);
  return core->exit_code;
}

void cleanup_before_exit() {
  if (auto core = running_app.lock()) shut_down(*core);
}

}  // namespace platform::shell
