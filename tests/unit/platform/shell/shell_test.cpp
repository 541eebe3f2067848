/*
 * Runs the real shell with GTK and WebKit windows and checks its threading, window life cycle and
 * exit codes. Each test passes a setup step to run_shell, which blocks until the loop ends; the
 * step builds windows, starts threads and registers listeners that later request the exit. Results
 * are gathered in locals that outlive the loop and are checked after it returns and any worker is
 * joined. Tests that wait for a page or window event also set a time limit with its own exit code.
 */
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include "platform/shell/shell.h"

namespace platform::shell {
namespace {

url::Url address(std::string_view text) {
  auto parsed = url::parse(text);
  EXPECT_TRUE(parsed) << text;
  return *parsed;
}

// A small window showing `about:blank`, so tests need no network or embedded files. Only the label
// differs, as labels must be unique among open windows.
WindowBuilder blank_window(std::string label) {
  WindowBuilder builder;
  builder.label = std::move(label);
  builder.address = WindowAddress::external(address("about:blank"));
  builder.title = "test";
  builder.inner_size = {400, 300};
  return builder;
}

// Options with only the setup step set. The step gets the application handle, and an error it
// returns makes run_shell fail.
ShellOptions with_setup(SetupStep setup) {
  ShellOptions options;
  options.setup = std::move(setup);
  return options;
}

TEST(Shell, PostedTasksRunOnTheMainThreadInOrderAndExitCarriesItsCode) {
  std::vector<int> seen;
  bool all_on_main = true;
  std::thread poster;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    // The thread posts 200 tasks and then asks for the exit. All of them must run before the loop
    // ends, so the exit request has to keep its place behind them.
    poster = std::thread([&, app] {
      const EventLoopProxy proxy = app.proxy();
      EXPECT_FALSE(proxy.is_main_thread());
      for (int i = 0; i < 200; ++i) {
        proxy.post([&, i, proxy] {
          // No lock is needed: the tasks run one after another on the main thread, and the vector
          // is read only after the loop has ended.
          seen.push_back(i);
          all_on_main = all_on_main && proxy.is_main_thread();
        });
      }
      EXPECT_TRUE(app.request_exit(7));
    });
    return {};
  }));
  poster.join();
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 7);
  ASSERT_EQ(seen.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_TRUE(all_on_main);
}

TEST(Shell, RefusesARegisteredLabelAndFreesItWhenTheWindowIsDestroyed) {
  std::vector<std::string> events;
  std::optional<AppHandle> kept;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    // Kept so the label can be looked up after the loop has ended.
    kept = app;
    auto first = app.build_window(blank_window("main"));
    EXPECT_TRUE(first);
    auto second = app.build_window(blank_window("main"));
    EXPECT_FALSE(second);
    if (!second) {
      EXPECT_EQ(second.error().message, "a window with the label `main` already exists");
    }
    // The refused second build must leave the first window registered under the label.
    EXPECT_TRUE(app.get_window("main") == *first);

    // A replacement built while the first one is being destroyed gets the label again.
    (void)first->on_event([&, app](const WindowEvent& event) {
      if (event.kind == WindowEvent::Kind::CloseRequested) events.push_back("close requested");
      if (event.kind != WindowEvent::Kind::Destroyed) return;
      events.push_back("destroyed");
      // Building succeeds only if the label is freed before the Destroyed listeners run. The new
      // window also keeps the application from running out of windows at this point.
      auto again = app.build_window(blank_window("main"));
      EXPECT_TRUE(again) << again.error().message;
      if (again) {
        // Closing the replacement leaves no window, which ends the loop with code 0. It has no
        // listener, so the events hold just one pair.
        EXPECT_TRUE(again->close());
      }
    });
    // The close is only requested here; the listener above does the rest.
    return first->close();
  }));
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 0);  // the last window closed
  EXPECT_EQ(events, (std::vector<std::string>{"close requested", "destroyed"}));
  EXPECT_FALSE(kept->get_window("main"));
}

// On the main thread requests take effect before the call returns. From another thread they are
// queued in order, so a question asked after a request sees its effect.
TEST(Shell, WebviewUrlAnswersOnAndOffTheMainThreadAfterEarlierRequests) {
  std::string on_main;
  bool hook_ran_at_once = false;
  std::vector<std::string> off_main;
  std::thread worker;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    auto window = app.build_window(blank_window("main"));
    if (!window) return std::unexpected(window.error());
    auto url = window->webview_url();
    if (url) on_main = url->href();
    EXPECT_TRUE(window->with_webview([&](WebKitWebView* view) { hook_ran_at_once = view; }));
    // Checked straight after the call: on the main thread the hook must not be put off until
    // later.
    EXPECT_TRUE(hook_ran_at_once);

    worker = std::thread([&, app, window = *window] {
      EXPECT_TRUE(window.navigate(address("data:text/plain,two")));
      // The navigation was queued just before, so the answer must already be the new address and
      // not `about:blank`.
      auto after = window.webview_url();
      off_main.push_back(after ? std::string(after->href()) : after.error().message);
      // A window built here is created on the main thread before later requests reach it.
      auto other = app.build_window(blank_window("other"));
      EXPECT_TRUE(other);
      if (other) {
        auto other_url = other->webview_url();
        off_main.push_back(other_url ? std::string(other_url->href()) : other_url.error().message);
      }
      // The exit is requested last, since a question still waiting when the loop ends gets an
      // error instead of an address.
      app.request_exit(3);
    });
    return {};
  }));
  worker.join();
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 3);
  EXPECT_EQ(on_main, "about:blank");
  EXPECT_EQ(off_main, (std::vector<std::string>{"data:text/plain,two", "about:blank"}));
}

TEST(Shell, RequestsFailOnceTheLoopHasEnded) {
  std::optional<AppHandle> kept;
  std::optional<WindowHandle> window;
  std::thread late;
  // Starts as an error with a text of its own, so the check below can tell a refused question from
  // one that was never asked.
  Result<url::Url> late_answer = shell_error("not asked");
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    kept = app;
    auto built = app.build_window(blank_window("main"));
    if (!built) return std::unexpected(built.error());
    window = *built;
    // The request is accepted during setup, and its code 5 is what run_shell returns.
    EXPECT_TRUE(app.request_exit(5));
    // Queued behind the exit request, or refused after it: either way it is not answered.
    late = std::thread([&, handle = *built] { late_answer = handle.webview_url(); });
    return {};
  }));
  late.join();
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 5);

  ASSERT_FALSE(late_answer);
  EXPECT_EQ(late_answer.error().message, kEventLoopClosed);
  // The task must be refused and never run; running it would fail the test.
  EXPECT_FALSE(kept->proxy().post([] { ADD_FAILURE() << "ran after the loop ended"; }));
  EXPECT_FALSE(kept->request_exit(1));
  auto shown = window->show();
  ASSERT_FALSE(shown);
  EXPECT_EQ(shown.error().message, kEventLoopClosed);
  auto url = window->webview_url();
  ASSERT_FALSE(url);
  EXPECT_EQ(url.error().message, kEventLoopClosed);
  auto built = kept->build_window(blank_window("late"));
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error().message, kEventLoopClosed);
  // Handles stay usable after the loop: the window handle gives null and the application lists no
  // windows.
  EXPECT_EQ(window->gtk_window(), nullptr);
  EXPECT_TRUE(kept->windows().empty());
}

// Ends the loop with `code` if the test has not ended it by then, so a fault fails the test
// instead of hanging it.
void exit_after(const AppHandle& app, unsigned seconds, int code) {
  // The pair is owned by the timeout source. The last function frees it when the source is
  // removed, so the callback must not delete it; returning G_SOURCE_REMOVE makes the timer fire
  // once.
  g_timeout_add_seconds_full(
      G_PRIORITY_DEFAULT, seconds,
      [](gpointer data) {
        auto* guard = static_cast<std::pair<AppHandle, int>*>(data);
        guard->first.request_exit(guard->second);
        return G_SOURCE_REMOVE;
      },
      new std::pair<AppHandle, int>(app, code),
      [](gpointer data) { delete static_cast<std::pair<AppHandle, int>*>(data); });
}

// What record_title needs, allocated for the signal connection and freed with it. The title points
// to a local of the test, which outlives the loop.
struct TitleWatch {
  AppHandle app;
  std::string* title;
};

// Keeps the first title the page sets and ends the loop.
void record_title(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto* watch = static_cast<TitleWatch*>(data);
  const char* now = webkit_web_view_get_title(view);
  // The signal may also come while the title is missing or empty; such changes must not end the
  // loop.
  if (!now || !*now) return;
  *watch->title = now;
  // Code 0 marks success; the time limit uses 99, so the two endings can be told apart.
  watch->app.request_exit(0);
}

TEST(Shell, InitScriptsRunInTheTopFrameBeforeThePageScripts) {
  std::string title;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    WindowBuilder builder = blank_window("main");
    // The second script appends to what the first one set, so `early+second` also proves their
    // order.
    builder.init_scripts = {"window.__probe = 'early';", "window.__probe += '+second';"};
    auto window = app.build_window(std::move(builder));
    if (!window) return std::unexpected(window.error());
    // Set before the page is loaded, so a page that never sets its title still lets the test end.
    exit_after(app, 20, 99);
    return window->with_webview([&, app](WebKitWebView* view) {
      g_signal_connect_data(
          view, "notify::title", G_CALLBACK(record_title), new TitleWatch{app, &title},
          [](gpointer data, GClosure*) { delete static_cast<TitleWatch*>(data); },
          GConnectFlags(0));
      // The frame stores the type of its own `__probe` in the parent, and the page's script reads
      // `__probe` as it runs. The title is set in onload, which waits for the frame, so both
      // values are known by then.
      webkit_web_view_load_html(
          view,
          "<iframe srcdoc=\"<script>parent.__in_frame = typeof window.__probe</script>\">"
          "</iframe><script>const seen = window.__probe;"
          "onload = () => { document.title = seen + '/' + window.__in_frame; };</script>",
          "https://page.test/");
    });
  }));
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 0) << "the page did not set its title in time";
  // `undefined` shows that the init scripts did not run in the frame.
  EXPECT_EQ(title, "early+second/undefined");
}

// Shared by the signal handler and the thread it starts. The test owns it and must keep it until
// that thread is joined.
struct ShownWatch {
  AppHandle app;
  WindowHandle window;
  std::vector<std::string>* seen;
  std::thread* worker;
};

// At the end of the load of `data:`, asks for the shown page from another thread.
void check_shown_page(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* watch = static_cast<ShownWatch*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  // The signal reports each stage of a load, and the initial `about:blank` may finish too, so only
  // the end of the `data:` load counts.
  if (event != WEBKIT_LOAD_FINISHED || !uri || !std::string_view(uri).starts_with("data:")) return;
  *watch->worker = std::thread([watch] {
    // Asked from this thread, the question is answered by the main thread. The signal handler has
    // to return without waiting for it, so the thread is joined only after the loop ends.
    auto page = watch->window.shown_page();
    watch->seen->push_back(page ? page->address + (page->loading ? " loading" : "")
                                : page.error().message);
    watch->app.request_exit(0);
  });
}

TEST(Shell, ShownPageIsTheCommittedAddressAnsweredOnAndOffTheMainThread) {
  std::vector<std::string> seen;
  std::thread worker;
  std::unique_ptr<ShownWatch> watch;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    exit_after(app, 20, 9);
    auto window = app.build_window(blank_window("main"));
    if (!window) return std::unexpected(window.error());
    // The address is empty at this point, although webview_url already gives `about:blank` in a
    // fresh window: shown_page reports only what has been committed.
    auto first = window->shown_page();  // nothing committed yet
    seen.push_back(first ? first->address + (first->loading ? " loading" : "") : "error");
    watch = std::make_unique<ShownWatch>(ShownWatch{app, *window, &seen, &worker});
    EXPECT_TRUE(window->with_webview([&](WebKitWebView* view) {
      g_signal_connect(view, "load-changed", G_CALLBACK(check_shown_page), watch.get());
    }));
    return window->navigate(address("data:text/plain,two"));
  }));
  // If the time limit ended the loop first, the thread was never started and must not be joined.
  if (worker.joinable()) worker.join();
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 0);
  // Neither entry ends in ` loading`, so the second answer also shows that the load was over.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "data:text/plain,two"}));
}

TEST(Shell, WindowRequestsFromAnotherThreadTakeEffectOnTheMainThread) {
  // Starts as true so that only the value read in the listener can make the final check pass.
  bool decorated = true;
  std::thread worker;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    auto window = app.build_window(blank_window("main"));
    if (!window) return std::unexpected(window.error());
    exit_after(app, 20, 99);
    auto listening = window->on_event([&, app, handle = *window](const WindowEvent& event) {
      int width = 0;
      int height = 0;
      gtk_window_get_size(handle.gtk_window(), &width, &height);
      // Other events and passing sizes are ignored. The requested 500.4 by 399.6 must arrive as
      // 500 by 400, rounded to the nearest pixel.
      if (event.kind != WindowEvent::Kind::Resized || width != 500 || height != 400) return;
      // The decorations were switched off before the resize was asked for, so the change must be
      // visible by now.
      decorated = gtk_window_get_decorated(handle.gtk_window());
      app.request_exit(0);
    });
    if (!listening) return listening;
    // The four calls only report that the request was accepted; their effect comes later on the
    // main thread.
    worker = std::thread([handle = *window] {
      EXPECT_TRUE(handle.set_decorations(false));
      EXPECT_TRUE(handle.clear_browsing_data());
      EXPECT_TRUE(handle.set_inner_size({500.4, 399.6}));
      EXPECT_TRUE(handle.center());
    });
    return {};
  }));
  worker.join();
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 0) << "the window was not resized in time";
  EXPECT_FALSE(decorated);
}

// The first window gains the focus when shown; building a second one in the listener takes it away
// again, and that loss ends the loop.
TEST(Shell, FocusListenersHearTheWindowGainAndLoseFocus) {
  std::vector<bool> changes;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    auto first = app.build_window(blank_window("first"));
    if (!first) return std::unexpected(first.error());
    exit_after(app, 20, 99);
    return first->on_event([&, app](const WindowEvent& event) {
      if (event.kind != WindowEvent::Kind::Focused) return;
      changes.push_back(event.focused);
      if (event.focused) {
        EXPECT_TRUE(app.build_window(blank_window("second")));  // takes the focus
      } else {
        // Leaving on the loss keeps the record at exactly one gain and one loss.
        app.request_exit(0);
      }
    });
  }));
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 0) << "no focus change in time";
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(Shell, RequestsForAWindowDestroyedWhileTheyWaitAreDroppedAndLaterOnesFail) {
  std::vector<std::string> queued;  // what the worker's requests answered
  bool ran_after_destroy = false;
  std::thread worker;
  // Optional so that a follow-up task that never ran differs from one that got an answer.
  std::optional<Result<void>> after_gone;
  Result<int> code = run_shell(with_setup([&](AppHandle app) -> Result<void> {
    auto main = app.build_window(blank_window("main"));
    auto other = app.build_window(blank_window("other"));
    if (!main || !other) return shell_error("no window");
    exit_after(app, 20, 99);
    EXPECT_TRUE(other->on_event([&, app, handle = *other](const WindowEvent& event) {
      if (event.kind != WindowEvent::Kind::Destroyed) return;
      // The rest of the worker's requests are queued behind this; let them drain first.
      app.proxy().post([&, app, handle] {
        // This runs on the main thread after the window is gone, so the request must fail with
        // kWindowGone instead of being dropped silently.
        after_gone = handle.set_inner_size({500, 400});
        app.request_exit(0);
      });
    }));
    worker = std::thread([&, app, handle = *other] {
      // The destruction is queued first, so requests made before it runs wait behind it and meet a
      // window that no longer exists. The GTK pointer is read inside the task, on the main thread.
      app.proxy().post([handle] { gtk_widget_destroy(GTK_WIDGET(handle.gtk_window())); });
      for (int i = 0; i < 20; ++i) {
        // Ten kinds of request in each of 20 rounds make it likely that some are waiting when the
        // window goes. How many depends on timing.
        const Result<void> answers[] = {
            handle.set_fullscreen(i % 2 == 0),
            handle.unmaximize(),
            handle.set_inner_size({1000.5, 700}),
            handle.center(),
            handle.show(),
            handle.focus(),
            handle.set_decorations(i % 2 == 1),
            handle.maximize(),
            handle.with_webview([&](WebKitWebView*) { ran_after_destroy = true; }),
            handle.close(),
        };
        for (const Result<void>& answer : answers) {
          // An accepted request means only that it was queued, not that it was carried out.
          queued.push_back(answer ? "queued" : answer.error().message);
        }
      }
    });
    return {};
  }));
  worker.join();
  ASSERT_TRUE(code) << code.error().message;
  EXPECT_EQ(*code, 0) << "the window was not destroyed in time";
  // The hook would have been given a view that no longer exists, so it must be dropped with its
  // window.
  EXPECT_FALSE(ran_after_destroy);
  for (const std::string& answer : queued) {
    // Both answers are right, depending on whether the window still existed when the request was
    // made.
    EXPECT_TRUE(answer == "queued" || answer == kWindowGone) << answer;
  }
  ASSERT_TRUE(after_gone);
  ASSERT_FALSE(*after_gone);
  EXPECT_EQ(after_gone->error().message, kWindowGone);
}

// An error from setup becomes the result of run_shell, behind a fixed prefix, and no exit code is
// given.
TEST(Shell, SetupErrorStopsStartUp) {
  Result<int> code = run_shell(
      with_setup([](AppHandle) -> Result<void> { return shell_error("no window today"); }));
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error().message, "Failed to setup app: no window today");
}

}  // namespace
}  // namespace platform::shell
