/*
 * Attaches a ShownPage to a web view as object data, updates it from the view's load signals and
 * hands out copies. The view owns the data and frees it at its own end.
 */
#include "platform/shell/shown_page.h"

#include <webkit2/webkit2.h>

namespace platform::shell {
namespace {

constexpr const char* kShownPageKey = "vemra-shown-page";

ShownPage* page_data(WebKitWebView* view) {
  return static_cast<ShownPage*>(g_object_get_data(G_OBJECT(view), kShownPageKey));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  ShownPage* page = page_data(view);
  if (!page) return;
  switch (event) {
    case WEBKIT_LOAD_STARTED:
    case WEBKIT_LOAD_REDIRECTED:
      page->loading = true;
      break;
    case WEBKIT_LOAD_COMMITTED: {
      const char* uri = webkit_web_view_get_uri(view);
      // The address is replaced only at commit; a null URI is stored as "".
      page->address = uri ? uri : "";
      page->loading = false;
      break;
    }
    case WEBKIT_LOAD_FINISHED:
      page->loading = false;  // also after a load that failed or was cancelled uncommitted
      break;
  }
}

}  // namespace

void track_shown_page(WebKitWebView* view) {
  // A second call would discard the recorded page and connect the handler twice.
  if (page_data(view)) return;
  g_object_set_data_full(G_OBJECT(view), kShownPageKey, new ShownPage{},
                         [](gpointer data) { delete static_cast<ShownPage*>(data); });
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
}

ShownPage shown_page_of(WebKitWebView* view) {
  const ShownPage* page = view ? page_data(view) : nullptr;
  // Reported as loading, so callers do not take the empty address for a committed page.
  if (!page) return ShownPage{"", true};
  return *page;
}

}  // namespace platform::shell
