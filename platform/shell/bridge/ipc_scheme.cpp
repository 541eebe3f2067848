#include "platform/shell/bridge/ipc_scheme.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/acl/origin_class.h"
#include "platform/acl/permission_check.h"
#include "platform/common/gobject_ref.h"
#include "platform/shell/bridge/command_dispatch.h"
#include "platform/shell/bridge/invoke_key.h"
#include "platform/shell/bridge/ipc_answer.h"
#include "platform/shell/bridge/payload_limits.h"
#include "platform/shell/log_throttle.h"

namespace platform::shell::bridge {
namespace {

struct IpcScheme {
  AppHandle app;
  InvokeHandler handler;
};

const char* header(SoupMessageHeaders* headers, const char* name) {
  return headers ? soup_message_headers_get_one(headers, name) : nullptr;
}

// The body's size when the stream can tell it without being read (the engine hands over
// bodies held in memory).
std::optional<std::size_t> stream_size(GInputStream* stream) {
  if (!G_IS_SEEKABLE(stream) || !g_seekable_can_seek(G_SEEKABLE(stream))) return std::nullopt;
  GSeekable* seekable = G_SEEKABLE(stream);
  const goffset start = g_seekable_tell(seekable);
  if (!g_seekable_seek(seekable, 0, G_SEEK_END, nullptr, nullptr)) return std::nullopt;
  const goffset end = g_seekable_tell(seekable);
  if (!g_seekable_seek(seekable, start, G_SEEK_SET, nullptr, nullptr) || end < start) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(end - start);
}

// Reads the rest of the stream onto `body`; true at its end, false once `body` would grow
// past `limit`.
std::expected<bool, std::string> read_rest(GInputStream* stream, std::vector<std::uint8_t>& body,
                                           std::size_t limit) {
  std::uint8_t chunk[16384];
  for (;;) {
    GError* error = nullptr;
    const gssize got = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, &error);
    if (got < 0) {
      std::string text =
          std::string("the command's arguments could not be read: ") + error->message;
      g_error_free(error);
      return std::unexpected(std::move(text));
    }
    if (got == 0) return true;
    if (body.size() + static_cast<std::size_t>(got) > limit) return false;
    body.insert(body.end(), chunk, chunk + got);
  }
}

// The request body; refused when it is larger than kMaxArgumentsBytes (unread when the
// stream tells its size) or cannot be read. Read once, into a buffer of its size.
std::expected<std::vector<std::uint8_t>, std::string> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  const auto stream =
      common::GObjectRef<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  const std::optional<std::size_t> size = stream_size(stream.get());
  std::expected<bool, std::string> ended = false;
  if (size && *size > kMaxArgumentsBytes) {
    ended = std::unexpected(std::string(kArgumentsTooLarge));
  } else {
    if (size) {
      body.resize(*size);
      gsize got = 0;
      g_input_stream_read_all(stream.get(), body.data(), *size, &got, nullptr, nullptr);
      body.resize(got);  // a short read is finished below, a long stream refused there
    }
    ended = read_rest(stream.get(), body, kMaxArgumentsBytes);
    if (ended && !*ended) ended = std::unexpected(std::string(kArgumentsTooLarge));
  }
  if (!ended) return std::unexpected(std::move(ended.error()));
  return body;
}

std::expected<InvokeBody, std::string> read_payload(WebKitURISchemeRequest* request,
                                                    SoupMessageHeaders* headers) {
  std::expected<std::vector<std::uint8_t>, std::string> body = read_body(request);
  if (!body) return std::unexpected(std::move(body.error()));
  const char* type = header(headers, "Content-Type");
  bool is_bytes = type && std::string_view(type) == "application/octet-stream";
  return payload_from_body(std::move(*body), is_bytes);
}

// The calling frame's address from the Origin header; none when absent, "null" or unparsable.
std::optional<url::Url> page_address(const char* origin) {
  if (!origin || std::string_view(origin) == "null") return std::nullopt;
  std::expected<url::Url, url::ParseError> parsed = url::parse(origin);
  if (!parsed) return std::nullopt;
  return std::move(*parsed);
}

std::expected<acl::MatchedGrants, std::string> check(const AppHandle& app, std::string_view command,
                                                     const WindowHandle& window,
                                                     const std::optional<url::Url>& address) {
  const auto& authority = app.context().permissions;
  if (!authority) return std::unexpected(acl::refusal_text(command));
  acl::CommandCall call{
      .key = command,
      .window_label = window.label(),
      .webview_label = window.label(),
      .origin = address ? acl::classify_origin(*address) : acl::OriginClass::remote,
      .page_address = address ? &*address : nullptr,
  };
  return acl::check_command(*authority, call);
}

ThrottledLog dropped_call_log{
    .throttle = {},
    .flood_report = "vemra-ipc: dropped %zu more page calls with a wrong invoke key\n"};

// One line per dropped call, at most kLinesPerSecond a second.
void log_dropped_call(const char* origin) {
  write_throttled(dropped_call_log,
                  std::string("vemra-ipc: dropped a page call with a wrong invoke key (origin ") +
                      (origin ? origin : "none") + ")");
}

void drop(WebKitURISchemeRequest* request, const char* reason) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, reason);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void handle_request(WebKitURISchemeRequest* request, const IpcScheme& scheme) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = header(headers, "Origin");
  const char* key = header(headers, kInvokeKeyHeader);
  if (!key || !invoke_key_matches(key)) {
    log_dropped_call(origin);
    drop(request, "dropped");
    return;
  }
  if (!method || std::string_view(method) != "POST") {
    drop(request, "page calls are POST requests");
    return;
  }

  const char* path = webkit_uri_scheme_request_get_path(request);
  std::string command = command_from_path(path ? path : "");
  InvokeResponder responder = ipc_responder(request, origin, scheme.app.proxy());
  std::optional<WindowHandle> window =
      scheme.app.window_for_webview(webkit_uri_scheme_request_get_web_view(request));
  if (!window) {
    responder.reject("the calling web view has no window");
    return;
  }
  std::expected<acl::MatchedGrants, std::string> admitted =
      check(scheme.app, command, *window, page_address(origin));
  if (!admitted) {
    responder.reject(std::move(admitted.error()));
    return;
  }
  std::expected<InvokeBody, std::string> payload = read_payload(request, headers);
  if (!payload) {
    responder.reject(std::move(payload.error()));
    return;
  }
  InvokeRequest call{std::move(command), std::move(*payload),  std::move(*window),
                     scheme.app,         std::move(responder), origin ? origin : ""};
  dispatch_command(call, builtin_modules(), scheme.handler);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string command_from_path(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex_value(path[i + 1]) >= 0 &&
        hex_value(path[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2])));
      i += 2;
    } else {
      out.push_back(path[i]);
    }
  }
  return out;
}

void register_ipc_scheme(WebKitWebContext* context, const AppHandle& app, InvokeHandler handler) {
  std::string scheme(kIpcScheme);
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(),
      [](WebKitURISchemeRequest* request, gpointer data) {
        handle_request(request, *static_cast<const IpcScheme*>(data));
      },
      new IpcScheme{app, std::move(handler)},
      [](gpointer data) { delete static_cast<IpcScheme*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace platform::shell::bridge
