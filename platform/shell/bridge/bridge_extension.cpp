/*
 * Connects the command bridge to WebKit at two moments. When the web context is set up, the
 * request filter is compiled and the IPC scheme registered; for each web view, the filter and page
 * scripts are added and its listener clean-up is hooked to signals. Both callbacks share one
 * filter object, so the context step has to run before the views that should be filtered.
 */
#include "platform/shell/bridge/bridge_extension.h"

#include <webkit2/webkit2.h>

#include "platform/shell/bridge/event_listeners.h"
#include "platform/shell/bridge/ipc_scheme.h"
#include "platform/shell/bridge/request_filter.h"
#include "platform/shell/website_data.h"

namespace platform::shell {
namespace {

// The context's page API scripts (page_api_script() among them), top frame only.
void add_page_api(WebKitUserContentManager* content, const ApplicationContext& context) {
  if (!context.config.global_page_api || !context.page_api_scripts) return;
  for (const std::string& text : *context.page_api_scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    // The content manager holds its own reference, so the one from webkit_user_script_new is given
    // up here.
    webkit_user_script_unref(script);
  }
}

// A web view's listeners end with its page and with the view itself.
void forget_listeners_with_page(WebKitWebView* view, const AppHandle& app) {
  auto forget = [](gpointer view, gpointer data) {
    bridge::listener_registry(*static_cast<AppHandle*>(data)).forget(WEBKIT_WEB_VIEW(view));
  };
  g_signal_connect_data(
      view, "load-changed",
      G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        // Commit is the point where the new document replaces the old one; clearing at an earlier
        // stage would drop the listeners of a page that stays when the load fails.
        if (event == WEBKIT_LOAD_COMMITTED) {
          bridge::listener_registry(*static_cast<AppHandle*>(data)).forget(view);
        }
      }),
      new AppHandle(app), [](gpointer data, GClosure*) { delete static_cast<AppHandle*>(data); },
      GConnectFlags(0));
  // This connection gets its own AppHandle copy, since each closure deletes its data when
  // released; sharing one would free it twice.
  g_signal_connect_data(
      view, "destroy", G_CALLBACK(+forget), new AppHandle(app),
      [](gpointer data, GClosure*) { delete static_cast<AppHandle*>(data); }, GConnectFlags(0));
}

// The web process's filter of bridge requests, compiled once into the cache folder.
bridge::RequestFilter compile_bridge_filter(const AppHandle& app) {
  const std::string rules =
      bridge::bridge_request_rules(app.context().permissions.get(), bridge::kIpcScheme);
  return bridge::compile_request_filter(rules, website_data_folders().cache + "/bridge-filter");
}

}  // namespace

Extension bridge_extension(const ShellOptions& options) {
  // Copied because the returned callbacks may run after the options are gone.
  InvokeHandler handler = options.invoke_handler;
  auto filter = std::make_shared<bridge::RequestFilter>();
  return Extension{
      .on_web_context =
          [handler, filter](WebKitWebContext* context, const AppHandle& app) {
            *filter = compile_bridge_filter(app);
            bridge::register_ipc_scheme(context, app, handler);
          },
      .on_webview =
          [filter](const WebViewInfo& info, const AppHandle& app) {
            if (*filter) webkit_user_content_manager_add_filter(info.content, filter->get());
            add_page_api(info.content, app.context());
            forget_listeners_with_page(info.view, app);
          },
  };
}

}  // namespace platform::shell
