/*
 * Reacts to a sign-out stamp newer than the last one this process has seen. One step function does
 * the whole check, and two triggers share it: a detached thread that polls, and a focus listener
 * that need not wait for the next poll. Both compare with the shared last_signed_out_seen, so a
 * stamp recorded through one trigger is old news to the other.
 */
#include "src/signin/signed_out_watch.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "shared-signin/src/signin_dir.h"
#include "shared-signin/src/signout_stamp.h"
#include "src/main/fatal.h"
#include "src/signin/last_signed_out_seen.h"
#include "src/signin/signin_log.h"

namespace orvane {

WatchedWindow watched_window(platform::shell::WindowHandle main) {
  return {
      .clear_browsing_data = [main] { (void)main.clear_browsing_data(); },
      .navigate =
          [main](const platform::url::Url& address) { return main.navigate(address).has_value(); },
      .answers = [main] { return main.webview_url().has_value(); },
  };
}

bool signed_out_watch_step(const WatchedWindow& window, const std::string& wall_address) {
  const std::int64_t stamp = signin::read_signed_out_at(signin::signin_dir());
  // Strictly greater: with 100 seen, a stamp of 100 does nothing, while 160 is recorded and acted
  // on.
  if (stamp > last_signed_out_seen.load()) {
    mark_signed_out_seen(stamp);
    log_signin("signed out elsewhere: clearing this app's cookies and showing the sign-in wall");
    window.clear_browsing_data();
    // A failed navigation returns false and so ends the watcher thread; an address that does not
    // parse falls through to the check below.
    if (auto wall = platform::url::parse(wall_address)) return window.navigate(*wall);
  }
  return window.answers();
}

void signout_watcher_loop(WatchedWindow window, std::string wall_address) {
  do {
    // Waiting first puts the first poll one full period after the start.
    std::this_thread::sleep_for(kSignedOutWatchPeriod);
  } while (signed_out_watch_step(window, wall_address));
}

void on_main_window_focused(const platform::shell::WindowEvent& event, const WatchedWindow& window,
                            const std::string& wall_address) {
  if (event.kind != platform::shell::WindowEvent::Kind::Focused || !event.focused) return;
  (void)signed_out_watch_step(window, wall_address);
}

void start_signed_out_watch(const platform::shell::WindowHandle& main, std::string wall_address) {
  (void)main.on_event(
      [window = watched_window(main), wall_address](const platform::shell::WindowEvent& event) {
        on_main_window_focused(event, window, wall_address);
      });
  try {
    // The thread gets its own handle and string, because it outlives this call and its parameters.
    std::thread(signout_watcher_loop, watched_window(main), std::move(wall_address)).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "cannot start the signed-out watcher: %s\n", error.what());
    std::exit(kFatalExitStatus);
  }
}

}  // namespace orvane
