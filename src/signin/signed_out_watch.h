// Watching for sign-outs made elsewhere (by this or another of the maker's desktop
// applications): a newer sign-out stamp clears the main window's browsing data and sends it
// to the sign-in wall, the start address.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/shell/window.h"
#include "platform/url/url.h"

namespace orvane {

inline constexpr std::chrono::milliseconds kSignedOutWatchPeriod{1500};

// What a watch step asks of the main window. Each call may come from any thread.
struct WatchedWindow {
  std::function<void()> clear_browsing_data;                // failures ignored
  std::function<bool(const platform::url::Url&)> navigate;  // false: the request failed
  std::function<bool()> answers;                            // the web view still gives its address
};

WatchedWindow watched_window(platform::shell::WindowHandle main);

// One check: reads the stamp from signin_dir(); a stamp newer than last_signed_out_seen is
// stored there, logged, and answered by clearing the browsing data and navigating to
// `wall_address` (when it parses). Returns false once the web view no longer answers.
bool signed_out_watch_step(const WatchedWindow& window, const std::string& wall_address);

// The watcher thread's body: a step every 1.5 s until one returns false.
void signout_watcher_loop(WatchedWindow window, std::string wall_address);

// The focus listener: a step (its result ignored) each time the window gains the focus.
void on_main_window_focused(const platform::shell::WindowEvent& event, const WatchedWindow& window,
                            const std::string& wall_address);

// Called by the set-up step when the shared sign-in is on, once the main window exists: adds the
// focus listener, then starts the detached watcher thread. Each owns a handle and a copy of
// `wall_address`. Stops the process (status 101) when the thread cannot be made.
void start_signed_out_watch(const platform::shell::WindowHandle& main, std::string wall_address);

}  // namespace orvane
