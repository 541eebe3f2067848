// The page a web view really shows. While a main-frame load is provisional (started or
// redirected, not committed) the engine's current address already names the page being
// loaded, yet the old page is still there and runs its scripts; decisions about "the page"
// must use the committed address instead.
#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::shell {

struct ShownPage {
  std::string address;   // address of the last committed main-frame load; "" before any
  bool loading = false;  // a main-frame load has started and not yet committed or ended
};

// Main thread: from now on keeps the view's ShownPage up to date from its load signals.
// Same-document navigations (history.pushState, fragments) keep the committed address:
// they cannot leave the page's origin.
void track_shown_page(WebKitWebView* view);

// Main thread: the view's ShownPage; an untracked view gives an empty, loading page.
ShownPage shown_page_of(WebKitWebView* view);

}  // namespace platform::shell
