// WebRTC and media streams in a web view.
#pragma once

#include <webkit2/webkit2.h>

namespace orvane {

// Main thread: turns WebRTC and media streams on in the view's settings, when it has any.
void enable_webview_media(WebKitWebView* view);

}  // namespace orvane
