#include "platform/shell/bridge/ipc_answer.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/common/gobject_ref.h"

namespace platform::shell::bridge {
namespace {

// A call waiting for its answer. The WebKit request is touched and released on the main
// thread only; when the event loop has ended first, the reference is left to the exit.
class PendingCall {
 public:
  PendingCall(WebKitURISchemeRequest* request, const char* origin, EventLoopProxy proxy)
      : request_(common::GObjectRef<WebKitURISchemeRequest>::retain(request)),
        origin_(origin ? std::optional<std::string>(origin) : std::nullopt),
        proxy_(std::move(proxy)) {}
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;

  ~PendingCall() {
    if (proxy_.is_main_thread()) return;
    proxy_.post([request = request_.release()] { g_object_unref(request); });
  }

  const EventLoopProxy& proxy() const { return proxy_; }

  // Main thread.
  void finish(const InvokeAnswer& answer) const {
    std::string body = answer_body(answer);
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    const auto stream =
        common::GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    const auto response = common::GObjectRef<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(body.size())));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), "application/json");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Only the calling frame may read its answer.
    if (origin_)
      soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin_->c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request_.get(), response.get());
    g_bytes_unref(bytes);
  }

 private:
  common::GObjectRef<WebKitURISchemeRequest> request_;
  const std::optional<std::string> origin_;
  const EventLoopProxy proxy_;
};

}  // namespace

std::string answer_body(const InvokeAnswer& answer) {
  nlohmann::json body =
      answer ? nlohmann::json{{"ok", *answer}} : nlohmann::json{{"err", answer.error()}};
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

InvokeResponder ipc_responder(WebKitURISchemeRequest* request, const char* origin,
                              EventLoopProxy proxy) {
  auto call = std::make_shared<const PendingCall>(request, origin, std::move(proxy));
  return make_invoke_responder([call](InvokeAnswer answer) {
    if (call->proxy().is_main_thread()) {
      call->finish(answer);
      return;
    }
    call->proxy().post([call, answer = std::move(answer)] { call->finish(answer); });
  });
}

}  // namespace platform::shell::bridge
