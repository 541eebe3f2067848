// The command bridge, three ways. Needs a display (run-bench.sh makes one).
//   bench_bridge [calls]
//     Round trip of page calls, next to a bare scheme in the same run. A round trip is timed
//     from the start of one request to the start of the next in a run of sequential calls
//     (the web view's resource-load-started signal, monotonic clock). Prints median and p99
//     per kind in microseconds.
//   bench_bridge --flood [MiB] [posts] [foreign|api]
//     The shell's (UI process's) peak resident memory before and after a page posts `posts`
//     bodies of `MiB` each: a foreign page raw and without the key, or an admitted page
//     through the page API.
//   bench_bridge --paths [n]
//     Path operations on n and 4n parts, and the ratio of their times.
#include <webkit2/webkit2.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "config/embedded_asset_store.h"
#include "config/generated_context.h"
#include "config/permissions/permission_tables.h"
#include "platform/common/gobject_ref.h"
#include "platform/shell/bridge/posix_path.h"
#include "platform/shell/shell.h"
#include "platform/url/url.h"

namespace embedded {
extern const unsigned char bench_page_html[];
extern const std::size_t bench_page_html_size;
extern const unsigned char flood_page_html[];
extern const std::size_t flood_page_html_size;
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
  long idle_peak_kib = 0;  // --flood: peak resident memory when the page is ready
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
  const auto index = static_cast<std::size_t>(std::lround(p * double(values.size() - 1)));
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

// VmHWM of this process, in KiB.
long peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// Seconds per call of `op` on `parts`, the best of a few runs.
template <class Op>
double best_seconds(Op op, const std::vector<std::string>& parts) {
  double best = 1e9;
  for (int run = 0; run < 9; ++run) {
    const auto start = std::chrono::steady_clock::now();
    std::string out = op(parts);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (out.empty()) std::abort();
    best = std::min(best, took.count());
  }
  return best;
}

int bench_paths(std::size_t n) {
  namespace bridge = platform::shell::bridge;
  // Reused heap memory for both sizes: otherwise glibc maps large buffers afresh on some
  // runs and not on others, and the figures compare its choices rather than the work.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  auto parts_of = [](std::size_t count) {
    std::vector<std::string> parts(count, "part");
    for (std::size_t i = 2; i < count; i += 7) parts[i] = "..";
    parts[0] = "/";
    return parts;
  };
  const std::vector<std::string> small = parts_of(n), large = parts_of(4 * n);
  struct Op {
    const char* name;
    std::string (*run)(const std::vector<std::string>&);
  };
  const Op ops[] = {
      {"resolve",
       [](const std::vector<std::string>& p) { return bridge::resolve_paths(p, "/cwd"); }},
      {"join", [](const std::vector<std::string>& p) { return bridge::join_paths(p); }},
      {"normalize",
       [](const std::vector<std::string>& p) {
         std::string path;
         for (const std::string& part : p) path += part + "/";
         return bridge::normalize_path(path);
       }},
  };
  std::printf("%-10s %12s %12s %8s\n", "operation", "n", "4n", "ratio");
  std::printf("%-10s %12zu %12zu\n", "parts", n, 4 * n);
  for (const Op& op : ops) {
    const double a = best_seconds(op.run, small), b = best_seconds(op.run, large);
    std::printf("%-10s %10.2fms %10.2fms %8.2f\n", op.name, a * 1e3, b * 1e3, b / a);
  }
  return 0;
}

void on_load_started(WebKitWebView*, WebKitWebResource*, WebKitURIRequest* request, gpointer) {
  if (bench.recording)
    bench.starts.push_back({g_get_monotonic_time(), webkit_uri_request_get_uri(request)});
}

std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> body;
  const auto stream = platform::common::GObjectRef<GInputStream>::adopt(
      webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  std::uint8_t chunk[16384];
  for (gssize got;
       (got = g_input_stream_read(stream.get(), chunk, sizeof chunk, nullptr, nullptr)) > 0;) {
    body.insert(body.end(), chunk, chunk + got);
  }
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
  if (path == "/__flood_ready") bench.idle_peak_kib = peak_resident_kib();
  if (path == "/__flood_done") {
    const long peak = peak_resident_kib();
    const auto outcomes = nlohmann::json::parse(body.begin(), body.end())["outcomes"];
    std::printf(
        "peak resident memory of the shell: idle %.1f MiB, after the posts %.1f MiB, "
        "growth %+.1f MiB\noutcomes: %s\n",
        bench.idle_peak_kib / 1024.0, peak / 1024.0, (peak - bench.idle_peak_kib) / 1024.0,
        outcomes.dump().c_str());
    bench.exit_code = 0;
    bench.app->request_exit(0);
  }
  if (path == "/__results") {
    bench.recording = false;
    print_results(nlohmann::json::parse(body.begin(), body.end()));
    bench.exit_code = 0;
    bench.app->request_exit(0);
  }
  static const std::string answer = R"({"ok":"1.0.0"})";
  GBytes* bytes = g_bytes_new(answer.data(), answer.size());
  const auto stream = platform::common::GObjectRef<GInputStream>::adopt(
      g_memory_input_stream_new_from_bytes(bytes));
  const auto response = platform::common::GObjectRef<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), answer.size()));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), "application/json");
  SoupMessageHeaders* out = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (origin) soup_message_headers_append(out, "Access-Control-Allow-Origin", origin);
  soup_message_headers_append(out, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response.get(), out);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
  g_bytes_unref(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--paths") return bench_paths(argc > 2 ? std::stoul(argv[2]) : 400000);
  const bool flood = mode == "--flood";
  std::string calls = !flood && argc > 1 ? argv[1] : "2000";
  std::string flood_args = "mib=" + std::string(flood && argc > 2 ? argv[2] : "1024") +
                           "&posts=" + std::string(flood && argc > 3 ? argv[3] : "3") +
                           "&via=" + std::string(flood && argc > 4 ? argv[4] : "foreign");
  const bool admitted = flood_args.ends_with("via=api");
  auto context = config::generated_context(config::embedded_asset_store());
  auto permissions = config::build_permission_authority();
  if (!context || !permissions) {
    std::fprintf(stderr, "bench_bridge: cannot build the context\n");
    return 1;
  }
  context->permissions = *permissions;

  shell::ShellOptions options;
  options.context = std::move(*context);
  options.setup = [=](shell::AppHandle app) -> shell::Result<void> {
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
    // Pages without a network: loaded from memory under an address of the application host,
    // or of a foreign host for the raw flood.
    const std::string host(flood && !admitted ? "evil.example" : build_settings::app_host);
    std::string base =
        "https://" + host + (flood ? "/flood#" + flood_args : "/bench#calls=" + calls);
    const char* page = reinterpret_cast<const char*>(flood ? embedded::flood_page_html
                                                           : embedded::bench_page_html);
    return window->with_webview([base, page](WebKitWebView* view) {
      g_signal_connect(view, "resource-load-started", G_CALLBACK(on_load_started), nullptr);
      webkit_web_view_load_html(view, page, base.c_str());
    });
  };
  auto code = shell::run_shell(std::move(options));
  if (!code) {
    std::fprintf(stderr, "bench_bridge: %s\n", code.error().message.c_str());
    return 1;
  }
  return bench.exit_code;
}
