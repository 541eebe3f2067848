#include "platform/shell/bridge/request_filter.h"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/acl/origin_class.h"
#include "platform/common/gobject_ref.h"

namespace platform::shell::bridge {
namespace {

// Literal text in the rule syntax's regular expressions.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view(".*+?()[]^$\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// A glob of one URL component: literal text, and `*` as any run that stays in the component.
std::string component_regex(std::string_view glob, std::string_view any) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t star; (star = glob.find('*', at)) != std::string_view::npos; at = star + 1) {
    out += escaped(glob.substr(at, star - at));
    out += any;
  }
  return out + escaped(glob.substr(at));
}

struct FilterStore {
  RequestFilter filter;
  std::string error;
  bool done = false;
};

void on_saved(GObject* store, GAsyncResult* result, gpointer data) {
  auto* out = static_cast<FilterStore*>(data);
  GError* error = nullptr;
  WebKitUserContentFilter* filter = webkit_user_content_filter_store_save_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  if (filter) out->filter = RequestFilter(filter, webkit_user_content_filter_unref);
  if (error) {
    out->error = error->message;
    g_error_free(error);
  }
  out->done = true;
}

}  // namespace

std::string top_document_rule(const acl::ExecutionOrigin& origin) {
  if (std::holds_alternative<acl::LocalOrigin>(origin)) {
    return "^" + escaped(acl::kEmbeddedFileScheme) + "://" + escaped(acl::kEmbeddedFileHost) +
           "[/:]";
  }
  const url::UrlPattern& pattern = std::get<acl::RemoteOrigin>(origin).pattern;
  // The engine's URLs leave out a scheme's default port, as the URL parser does.
  const std::string& port = pattern.port.source;
  const std::string port_rule = port.empty()  ? ""
                                : port == "*" ? "(:[0-9]+)?"
                                              : ":" + component_regex(port, "[0-9]*");
  return "^" + component_regex(pattern.protocol.source, "[a-z0-9+.-]*") + "://([^/?#]*@)?" +
         component_regex(pattern.hostname.source, "[^/?#:@]*") + port_rule + "/";
}

std::string bridge_request_rules(const acl::PermissionAuthority* authority,
                                 std::string_view scheme) {
  using nlohmann::json;
  const std::string url_filter = "^" + escaped(scheme) + ":";
  std::set<std::string> tops;
  if (authority) {
    for (const auto& [key, grants] : authority->grants) {
      for (const acl::CommandGrant& grant : grants) tops.insert(top_document_rule(grant.origin));
    }
  }
  json from_frames = {{"trigger", {{"url-filter", url_filter}, {"load-context", {"child-frame"}}}},
                      {"action", {{"type", "block"}}}};
  json from_tops = {{"trigger", {{"url-filter", url_filter}}}, {"action", {{"type", "block"}}}};
  if (!tops.empty()) from_tops["trigger"]["unless-top-url"] = tops;
  return json::array({from_frames, from_tops}).dump();
}

RequestFilter compile_request_filter(const std::string& rules, const std::string& store_dir) {
  const auto store = common::GObjectRef<WebKitUserContentFilterStore>::adopt(
      webkit_user_content_filter_store_new(store_dir.c_str()));
  GBytes* source = g_bytes_new(rules.data(), rules.size());
  FilterStore out;
  webkit_user_content_filter_store_save(store.get(), "vemra-bridge-requests", source, nullptr,
                                        on_saved, &out);
  while (!out.done) g_main_context_iteration(nullptr, TRUE);
  g_bytes_unref(source);
  if (!out.filter) {
    std::fprintf(stderr, "vemra-ipc: the request filter of the bridge was refused: %s\n",
                 out.error.c_str());
  }
  return out.filter;
}

}  // namespace platform::shell::bridge
