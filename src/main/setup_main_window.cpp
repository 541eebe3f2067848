#include "src/main/setup_main_window.h"

#include "src/main/boot_language.h"
#include "src/main/fatal.h"
#include "src/main/init_script.h"
#include "src/main/locale_vars.h"
#include "src/main/main_window.h"
#include "src/main/media_permission.h"
#include "src/main/permission_policy.h"
#include "src/main/update_slot.h"
#include "src/main/webview_media.h"
#include "src/signin/signed_out_watch.h"
#include "src/signin/signin_switch.h"
#include "src/signin/startup_signin.h"

namespace orvane {

platform::shell::Result<void> setup_main_window(platform::shell::AppHandle app,
                                                SetupCapture capture) {
  app.state().emplace_if_absent<UpdateSlot>();

  const std::string first_address = startup_signin(capture.start_address);
  auto address = main_window_address(first_address);
  if (!address) fatal(address.error().message);

  std::string script = main_init_script(capture.start_address, boot_language(read_locale_vars()));
  auto window = app.build_window(
      main_window_builder(*std::move(address), std::move(capture.title), std::move(script)));
  if (!window) return std::unexpected(window.error());

  // On the main thread these run at once; a hook that cannot be delivered is skipped.
  (void)window->with_webview(enable_webview_media);
  if (auto policy = permission_policy_for(capture.start_address)) {
    (void)window->with_webview([host = std::move(policy->allowed_host)](WebKitWebView* view) {
      connect_permission_request(view, host);
    });
  }

  if (shared_signin_enabled()) start_signed_out_watch(*window, capture.start_address);
  return {};
}

}  // namespace orvane
