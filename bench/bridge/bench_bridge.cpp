// Round trip of page calls through the command bridge, next to a bare scheme in the same
// run. A round trip is timed from the start of one request to the start of the next in a
// run of sequential calls (the web view's resource-load-started signal, monotonic clock).
// Prints median and p99 per kind in microseconds. Needs a display (run-bench.sh makes
// one). Usage: bench_bridge [calls]
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "config/embedded_asset_store.h"
#include "config/generated_context.h"
#include "config/permissions/permission_tables.h"
#include "platform/shell/shell.h"
#include "platform/url/url.h"

namespace embedded {
extern const unsigned char bench_page_html[];
extern const std::size_t bench_page_html_size;
}  // namespace embedded

namespace {

namespace shell = platform::shell;

struct Sample {
  gint64 time_us;
  std::string uri;
};

struct Bench {
  shell::AppHandle* app = nullptr;
  bool recording = false;
  std::vector<Sample> starts;  // request starts seen by the web view while recording
  int exit_code = 1;
};

Bench bench;

struct Kind {
  const char* name;
  const char* uri;
};

constexpr Kind kKinds[] = {
    {"bare", "vemra-bench-bare://localhost/plugin%3Aapp%7Cversion"},
    {"app_version", "vemra-ipc://localhost/plugin%3Aapp%7Cversion"},
    {"app_ready", "vemra-ipc://localhost/vemra_app_ready"},
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t index = static_cast<std::size_t>(p * (values.size() - 1) + 0.5);
  return values[index];
}

// Round trips of one kind: from one request's start to the next one's, within a block.
std::vector<double> round_trips(std::string_view uri) {
  std::vector<double> out;
  for (std::size_t i = 1; i < bench.starts.size(); ++i) {
    if (bench.starts[i].uri == uri && bench.starts[i - 1].uri == uri) {
      out.push_back(static_cast<double>(bench.starts[i].time_us - bench.starts[i - 1].time_us));
    }
  }
  return out;
}

void print_results(const nlohmann::json& results) {
  std::printf("%-12s %8s %10s %10s  %s\n", "call", "samples", "median us", "p99 us", "answer");
  double bare_median = 0, bare_p99 = 0;
  for (const Kind& kind : kKinds) {
    std::vector<double> samples = round_trips(kind.uri);
    double median = percentile(samples, 0.5);
    double p99 = percentile(samples, 0.99);
    bool bare = std::string_view(kind.name) == "bare";
    if (bare) {
      bare_median = median;
      bare_p99 = p99;
    }
    std::printf("%-12s %8zu %10.1f %10.1f  %s\n", kind.name, samples.size(), median, p99,
                results["checks"][kind.name].dump().c_str());
    if (!bare && bare_median > 0 && bare_p99 > 0) {
      std::printf("%-12s %8s %+9.1f%% %+9.1f%%  over bare\n", "", "",
                  100.0 * (median - bare_median) / bare_median,
                  100.0 * (p99 - bare_p99) / bare_p99);
    }
  }
}

void on_load_started(WebKitWebView*, WebKitWebResource*, WebKitURIRequest* request, gpointer) {
  if (bench.recording)
    bench.starts.push_back({g_get_monotonic_time(), webkit_uri_request_get_uri(request)});
}

std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (!stream) return body;
  std::uint8_t chunk[16384];
  for (gssize got;
       (got = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr)) > 0;) {
    body.insert(body.end(), chunk, chunk + got);
  }
  g_object_unref(stream);
  return body;
}

// The bare transport: the same WebKit work as the bridge's scheme (headers, body, a JSON
// answer with its CORS header), without the key, permission check and dispatch.
void answer_bare(WebKitURISchemeRequest* request, gpointer) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = soup_message_headers_get_one(headers, "Origin");
  std::vector<std::uint8_t> body = read_body(request);
  std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (path == "/__start") bench.recording = true;
  if (path == "/__results") {
    bench.recording = false;
    print_results(nlohmann::json::parse(body.begin(), body.end()));
    bench.exit_code = 0;
    bench.app->request_exit(0);
  }
  static const std::string answer = R"({"ok":"1.0.0"})";
  GBytes* bytes = g_bytes_new(answer.data(), answer.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, answer.size());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, "application/json");
  SoupMessageHeaders* out = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (origin) soup_message_headers_append(out, "Access-Control-Allow-Origin", origin);
  soup_message_headers_append(out, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, out);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  std::string calls = argc > 1 ? argv[1] : "2000";
  auto context = config::generated_context(config::embedded_asset_store());
  auto permissions = config::build_permission_authority();
  if (!context || !permissions) {
    std::fprintf(stderr, "bench_bridge: cannot build the context\n");
    return 1;
  }
  context->permissions = *permissions;

  shell::ShellOptions options;
  options.context = std::move(*context);
  options.setup = [calls](shell::AppHandle app) -> shell::Result<void> {
    bench.app = new shell::AppHandle(app);
    WebKitWebContext* web = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(web, "vemra-bench-bare", answer_bare, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
    webkit_security_manager_register_uri_scheme_as_secure(security, "vemra-bench-bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "vemra-bench-bare");

    shell::WindowBuilder builder;
    builder.label = "main";
    builder.title = "bridge bench";
    builder.address = shell::WindowAddress::external(*platform::url::parse("about:blank"));
    auto window = app.build_window(std::move(builder));
    if (!window) return std::unexpected(window.error());
    // A page of the application host without a network: loaded from memory under its address.
    std::string base = "https://" + std::string(build_settings::app_host) + "/bench#calls=" + calls;
    return window->with_webview([base](WebKitWebView* view) {
      g_signal_connect(view, "resource-load-started", G_CALLBACK(on_load_started), nullptr);
      webkit_web_view_load_html(view, reinterpret_cast<const char*>(embedded::bench_page_html),
                                base.c_str());
    });
  };
  auto code = shell::run_shell(std::move(options));
  if (!code) {
    std::fprintf(stderr, "bench_bridge: %s\n", code.error().message.c_str());
    return 1;
  }
  return bench.exit_code;
}
