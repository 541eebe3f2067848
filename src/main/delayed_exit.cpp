#include "src/main/delayed_exit.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "src/main/fatal.h"

namespace orvane {

void delayed_exit_thread(platform::shell::AppHandle app) {
  std::this_thread::sleep_for(kExitDelay);
  if (app.request_exit(0)) return;
  std::fflush(nullptr);
  std::_Exit(0);
}

void start_delayed_exit(platform::shell::AppHandle app) {
  try {
    std::thread(delayed_exit_thread, std::move(app)).detach();
  } catch (const std::system_error& error) {
    fatal(std::string("failed to start the exit thread: ") + error.what());
  }
}

}  // namespace orvane
