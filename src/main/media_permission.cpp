#include "src/main/media_permission.h"

#include "platform/common/gobject_ref.h"
#include "src/main/permission_policy.h"

namespace orvane {
namespace {

using AllowedHost = std::optional<std::string>;

PermissionKind permission_kind(WebKitPermissionRequest* request) {
  const GType type = G_OBJECT_TYPE(request);
  if (g_type_is_a(type, webkit_geolocation_permission_request_get_type())) {
    return PermissionKind::location;
  }
  if (g_type_is_a(type, webkit_user_media_permission_request_get_type())) {
    return PermissionKind::user_media;
  }
  return PermissionKind::other;
}

}  // namespace

void connect_permission_request(WebKitWebView* view, std::optional<std::string> allowed_host) {
  const auto held = platform::common::GObjectRef<WebKitWebView>::retain(view);
  g_signal_connect_data(held.get(), "permission-request", G_CALLBACK(media_permission_handler),
                        new AllowedHost(std::move(allowed_host)), media_permission_host_free,
                        GConnectFlags(0));
}

gboolean media_permission_handler(WebKitWebView* view, WebKitPermissionRequest* request,
                                  gpointer allowed_host) {
  const auto& host = *static_cast<const AllowedHost*>(allowed_host);
  if (permission_granted(platform::shell::shown_page_of(view), host, permission_kind(request))) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

void media_permission_host_free(gpointer allowed_host, GClosure*) {
  delete static_cast<AllowedHost*>(allowed_host);
}

}  // namespace orvane
