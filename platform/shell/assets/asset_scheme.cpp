#include "platform/shell/assets/asset_scheme.h"

#include <memory>
#include <string>

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "platform/acl/origin_class.h"
#include "platform/common/gobject_ref.h"
#include "platform/shell/app.h"
#include "platform/shell/assets/asset_lookup.h"
#include "platform/shell/assets/embedded_address.h"

namespace platform::shell {
namespace {

using StoreBox = std::shared_ptr<const AssetProvider>;

// An empty "404 Not Found" response.
void finish_not_found(WebKitURISchemeRequest* request) {
  const auto empty = common::GObjectRef<GInputStream>::adopt(g_memory_input_stream_new());
  const auto response = common::GObjectRef<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(empty.get(), 0));
  webkit_uri_scheme_response_set_status(response.get(), 404, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), "text/plain");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Runs on the main thread for every request of the scheme.
void serve_embedded_file(WebKitURISchemeRequest* request, gpointer user_data) {
  const StoreBox& store = *static_cast<const StoreBox*>(user_data);
  if (!is_embedded_file_address(webkit_uri_scheme_request_get_uri(request))) {
    finish_not_found(request);
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<ResolvedAsset> asset =
      store ? resolve_asset(*store, path ? path : "") : std::nullopt;
  if (!asset) {
    finish_not_found(request);
    return;
  }

  auto* bytes_owner = new std::vector<std::uint8_t>(std::move(asset->bytes));
  GBytes* bytes = g_bytes_new_with_free_func(
      bytes_owner->data(), bytes_owner->size(),
      [](gpointer owner) { delete static_cast<std::vector<std::uint8_t>*>(owner); }, bytes_owner);
  const gint64 length = gint64(g_bytes_get_size(bytes));
  const auto stream =
      common::GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);

  const auto response = common::GObjectRef<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  const std::string content_type = asset_content_type(asset->key);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin",
                              std::string(kEmbeddedFileOrigin).c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void register_scheme(WebKitWebContext* context, const AppHandle& app) {
  // The scheme whose pages the permission check counts as local.
  const std::string scheme(acl::kEmbeddedFileScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_embedded_file,
                                         new StoreBox(app.context().assets),
                                         [](gpointer box) { delete static_cast<StoreBox*>(box); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Local: pages from the web may neither load nor open the shell's own pages.
  webkit_security_manager_register_uri_scheme_as_local(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace

Extension embedded_asset_extension() { return Extension{.on_web_context = register_scheme}; }

}  // namespace platform::shell
