// Built-in parts of the shell that hook into every web context and web view
// (the command bridge, the embedded-file scheme).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/shell/shell.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace platform::shell {

struct WebViewInfo {
  std::string label;  // label of the window
  WebKitWebView* view;
  WebKitUserContentManager* content;
};

// All hooks run on the main thread; each may be empty.
struct Extension {
  // Once, before the first web view is made.
  std::function<void(WebKitWebContext*, const AppHandle&)> on_web_context;
  // For every new web view, after it is made and before its first load. Scripts added here
  // to the content manager come before the window's own initialisation scripts.
  std::function<void(const WebViewInfo&, const AppHandle&)> on_webview;
};

// The shell's built-in extensions, in the order their hooks run.
std::vector<Extension> builtin_extensions(const ShellOptions& options);

}  // namespace platform::shell
