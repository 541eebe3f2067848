// The window side of start-up, entered from the executable once no command-line mode applies.
#include <string>
#include <vector>

#include "config/embedded_asset_store.h"
#include "platform/shell/shell.h"
#include "shared-signin/src/trust_store.h"
#include "src/main/context_thread.h"
#include "src/main/fatal.h"
#include "src/main/invoke_handler.h"
#include "src/main/panel_title.h"
#include "src/main/program_parts.h"
#include "src/main/setup_main_window.h"
#include "src/main/start_address.h"
#include "src/main/webkit_env.h"
#include "src/signin/signin_switch.h"

int vemra_orvane_run_shell(int argc, char** argv) {
  const std::vector<std::string> items(argv, argv + argc);
  if (auto set = orvane::apply_webkit_env_defaults(); !set) orvane::fatal(set.error());
  // The start-up hand-off's first exchange then finds the trust store read.
  if (orvane::shared_signin_enabled()) signin::start_reading_trust_store();
  std::string start_address = orvane::choose_start_address(items);
  std::string title = orvane::panel_title_for_locale();

  platform::shell::ShellOptions options;
  options.invoke_handler = orvane::invoke_handler;
  options.setup = [capture = orvane::SetupCapture{std::move(title), std::move(start_address)}](
                      platform::shell::AppHandle app) {
    return orvane::setup_main_window(std::move(app), capture);
  };
  options.context = orvane::build_context_on_own_thread(config::embedded_asset_store());

  const auto code = platform::shell::run_shell(std::move(options));
  if (!code) orvane::fatal("error while running vemra desktop shell: " + code.error().message);
  return *code;
}
