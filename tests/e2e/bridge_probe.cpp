// Test probe for the command bridge: runs the window shell with the program's own context
// and permission tables, and opens one window per argument LABEL=ADDRESS (an https/http
// address, or "embedded:<file>" for an embedded front-end file). Without
// --thread-handler no command handler is installed, so every admitted shell command is
// declined. Options:
//   --init FILE         added to every window as an initialisation script
//   --title TEXT        title of every window
//   --thread-handler    a command handler that answers kifo_set_options with its payload
//                       from a thread of its own, and lets kifo_devtools' responder go
//                       unanswered on another thread; it declines everything else
//   --own-page-handler  a command handler that runs the own-page check of each
//                       kifo_set_options call on a thread of its own, {"delay_ms": N} after
//                       the call, writes "own-page <origin>: true|false" on standard error
//                       and answers the result; it declines everything else
//   --program-commands  the program's own command handler
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/embedded_asset_store.h"
#include "config/generated_context.h"
#include "config/permissions/permission_tables.h"
#include "platform/shell/shell.h"
#include "platform/url/url.h"
#include "src/main/invoke_handler.h"
#include "src/main/own_page.h"

namespace {

namespace shell = platform::shell;

struct ProbeWindow {
  std::string label;
  std::string address;
};

std::expected<std::string, std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::expected<shell::WindowAddress, std::string> address_of(const std::string& text) {
  constexpr std::string_view kEmbedded = "embedded:";
  if (text.starts_with(kEmbedded))
    return shell::WindowAddress::embedded(text.substr(kEmbedded.size()));
  auto url = platform::url::parse(text);
  if (!url) return std::unexpected("not an address: " + text);
  return shell::WindowAddress::external(*url);
}

// Answers from threads other than the main thread, as task commands do.
bool thread_handler(shell::InvokeRequest& request) {
  if (request.command == "kifo_set_options") {
    std::thread([payload = std::move(request.payload),
                 responder = std::move(request.responder)]() mutable {
      const auto* value = std::get_if<nlohmann::json>(&payload);
      responder.resolve(value ? *value : nlohmann::json("bytes"));
    }).detach();
    return true;
  }
  if (request.command == "kifo_devtools") {
    std::thread([responder = std::move(request.responder)] {}).detach();
    return true;
  }
  return false;
}

bool own_page_handler(shell::InvokeRequest& request) {
  if (request.command != "kifo_set_options") return false;
  const auto* args = std::get_if<nlohmann::json>(&request.payload);
  const int delay = args && args->is_object() ? args->value("delay_ms", 0) : 0;
  std::thread([delay, request = std::move(request)]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const bool trusted = orvane::is_trusted_main_window(request);
    std::fprintf(stderr, "own-page %s: %s\n", request.origin.c_str(), trusted ? "true" : "false");
    request.responder.resolve(trusted);
  }).detach();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  shell::ShellOptions options;
  std::vector<ProbeWindow> windows;
  std::vector<std::string> init_scripts;
  std::string title = "bridge probe";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--thread-handler") {
      options.invoke_handler = thread_handler;
      continue;
    }
    if (arg == "--own-page-handler") {
      options.invoke_handler = own_page_handler;
      continue;
    }
    if (arg == "--program-commands") {
      options.invoke_handler = orvane::invoke_handler;
      continue;
    }
    if ((arg == "--init" || arg == "--title") && i + 1 < argc) {
      std::string value = argv[++i];
      if (arg == "--title") {
        title = value;
        continue;
      }
      auto script = read_file(value);
      if (!script) {
        std::fprintf(stderr, "bridge_probe: %s\n", script.error().c_str());
        return 2;
      }
      init_scripts.push_back(std::move(*script));
      continue;
    }
    std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "usage: bridge_probe [--init FILE] [--title T] LABEL=ADDRESS...\n");
      return 2;
    }
    windows.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
  }

  auto context = config::generated_context(config::embedded_asset_store());
  if (!context) {
    std::fprintf(stderr, "bridge_probe: %s\n", context.error().c_str());
    return 101;
  }
  auto permissions = config::build_permission_authority();
  if (!permissions) {
    std::fprintf(stderr, "bridge_probe: %s\n", permissions.error().c_str());
    return 101;
  }
  context->permissions = *permissions;

  options.context = std::move(*context);
  options.setup = [&](shell::AppHandle app) -> shell::Result<void> {
    for (const ProbeWindow& window : windows) {
      auto address = address_of(window.address);
      if (!address) return shell::shell_error(address.error());
      shell::WindowBuilder builder;
      builder.label = window.label;
      builder.address = *address;
      builder.title = title;
      builder.init_scripts = init_scripts;
      auto built = app.build_window(std::move(builder));
      if (!built) return std::unexpected(built.error());
    }
    return {};
  };
  auto code = shell::run_shell(std::move(options));
  if (!code) {
    std::fprintf(stderr, "%s\n", code.error().message.c_str());
    return 101;
  }
  return *code;
}
