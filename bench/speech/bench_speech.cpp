// Main-thread time of one tts_speak (engine lookup, interrupt, start) called from a page
// through the command bridge, next to bench_speech_baseline, a minimal C program doing the
// same three process steps, in the same run: after every block of page calls the baseline
// runs as many rounds, so that the load of the machine weighs on both alike. Both use a
// speech engine that exits at once, first on PATH, and the system's `which`.
// Needs a display (run-bench.sh makes one). Usage: bench_speech [calls]
#include <glib.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "config/build_settings.h"
#include "config/embedded_asset_store.h"
#include "config/generated_context.h"
#include "config/permissions/permission_tables.h"
#include "platform/common/child_process.h"
#include "platform/shell/shell.h"
#include "platform/url/url.h"
#include "src/main/invoke_handler.h"
#include "src/main/speech_commands.h"

namespace embedded {
extern const unsigned char speech_bench_page_html[];
extern const std::size_t speech_bench_page_html_size;
}  // namespace embedded

namespace {

namespace shell = platform::shell;

constexpr int kBlock = 5;  // page calls between two baseline runs

struct Bench {
  shell::AppHandle* app = nullptr;
  int calls = 300;
  int answered = 0;
  std::vector<double> shell_us;
  std::vector<double> baseline_us;
  std::vector<std::string> errors;
  int exit_code = 1;
};

Bench bench;

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(std::lround(p * double(values.size() - 1)))];
}

// Runs the baseline for `rounds` rounds and adds its times.
bool run_baseline(int rounds) {
  char path[] = "/tmp/vemra-speech-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  auto status =
      platform::common::run_and_wait({VEMRA_SPEECH_BASELINE, std::to_string(rounds), path});
  std::ifstream in(path);
  for (double us; in >> us;) bench.baseline_us.push_back(us);
  std::remove(path);
  return status && *status == 0;
}

void print_row(const char* name, const std::vector<double>& samples) {
  std::printf("%-22s %8zu %10.1f %10.1f %10.1f\n", name, samples.size(), percentile(samples, 0),
              percentile(samples, 0.5), percentile(samples, 0.9));
}

gboolean finish(gpointer) {
  std::printf("%-22s %8s %10s %10s %10s\n", "one spoken text", "samples", "min us", "median us",
              "p90 us");
  print_row("shell tts_speak", bench.shell_us);
  print_row("minimal C program", bench.baseline_us);
  const double base = percentile(bench.baseline_us, 0.5);
  if (base > 0) {
    std::printf("ratio of the medians: %.2f (target: at most 1.50)\n",
                percentile(bench.shell_us, 0.5) / base);
  }
  for (const std::string& error : bench.errors) std::printf("error answer: %s\n", error.c_str());
  bench.exit_code = bench.errors.empty() ? 0 : 1;
  bench.app->request_exit(0);
  return G_SOURCE_REMOVE;
}

// The program's handler; times the tts_speak calls and notes error answers.
bool timed_handler(shell::InvokeRequest& request) {
  if (request.command != "tts_speak") return orvane::invoke_handler(request);
  shell::InvokeResponder page = request.responder;
  request.responder = shell::make_invoke_responder([page](shell::InvokeAnswer answer) mutable {
    if (!answer) bench.errors.push_back(answer.error());
    page.answer(std::move(answer));
  });
  const auto begin = std::chrono::steady_clock::now();
  const bool taken = orvane::invoke_handler(request);
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
  bench.shell_us.push_back(took.count());
  ++bench.answered;
  if (bench.answered % kBlock == 0 || bench.answered == bench.calls) {
    if (!run_baseline(kBlock)) bench.errors.push_back("the baseline failed");
  }
  if (bench.answered == bench.calls) g_idle_add(finish, nullptr);
  return taken;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) bench.calls = std::max(1, std::atoi(argv[1]));
  const char* path = std::getenv("PATH");
  const std::string search = std::string(VEMRA_SPEECH_ENGINE_DIR) + ":" + (path ? path : "");
  setenv("PATH", search.c_str(), 1);
  if (!orvane::find_speech_engine()) {
    std::fprintf(stderr, "bench_speech: `which spd-say` does not find the fake engine\n");
    return 1;
  }

  auto context = config::generated_context(config::embedded_asset_store());
  auto permissions = config::build_permission_authority();
  if (!context || !permissions) {
    std::fprintf(stderr, "bench_speech: cannot build the context\n");
    return 1;
  }
  context->permissions = *permissions;

  shell::ShellOptions options;
  options.context = std::move(*context);
  options.invoke_handler = timed_handler;
  options.setup = [](shell::AppHandle app) -> shell::Result<void> {
    bench.app = new shell::AppHandle(app);
    shell::WindowBuilder builder;
    builder.label = "main";
    builder.title = "speech bench";
    builder.address = shell::WindowAddress::external(*platform::url::parse("about:blank"));
    auto window = app.build_window(std::move(builder));
    if (!window) return std::unexpected(window.error());
    // A page of the application host without a network: loaded from memory under its address.
    const std::string base = "https://" + std::string(build_settings::app_host) +
                             "/speech-bench#calls=" + std::to_string(bench.calls);
    return window->with_webview([base](WebKitWebView* view) {
      webkit_web_view_load_html(
          view, reinterpret_cast<const char*>(embedded::speech_bench_page_html), base.c_str());
    });
  };
  auto code = shell::run_shell(std::move(options));
  if (!code) {
    std::fprintf(stderr, "bench_speech: %s\n", code.error().message.c_str());
    return 1;
  }
  return bench.exit_code;
}
