// The main window's answer to the permission requests of its pages.
#pragma once

#include <optional>
#include <string>

#include <webkit2/webkit2.h>

namespace orvane {

// Main thread: connects media_permission_handler to the view's "permission-request" signal.
// The connection owns a copy of `allowed_host` until it ends with the view.
void connect_permission_request(WebKitWebView* view, std::optional<std::string> allowed_host);

// Allows or denies `request` by permission_granted and always returns TRUE (handled).
// `allowed_host` is the connection's std::optional<std::string>.
gboolean media_permission_handler(WebKitWebView* view, WebKitPermissionRequest* request,
                                  gpointer allowed_host);

// Frees the connection's copy of the allowed host.
void media_permission_host_free(gpointer allowed_host, GClosure* closure);

}  // namespace orvane
