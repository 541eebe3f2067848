// Entry point of vemra-orvane: a command-line sign-in mode, or the panel's window shell. The
// window shell and the sign-out mode live in libraries beside the executable and are loaded
// only when they run, so the state mode loads neither GTK, WebKit nor the HTTP client.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/own_program.h"
#include "src/main/fatal.h"
#include "src/main/mode_scan.h"
#include "src/main/program_parts.h"
#include "src/signin/signin_modes.h"

namespace {

[[noreturn]] void stop(const std::string& message) {
  const std::string line = message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::exit(orvane::kFatalExitStatus);
}

// The entry function `name` of the library `file` in the executable's directory.
void* load_entry(const char* file, const char* name) {
  const auto executable = platform::common::own_program_file();
  if (!executable) stop("cannot find the program's own file: " + executable.error().message());
  const auto library = executable->parent_path() / file;
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) stop(std::string("cannot load a part of the program: ") + ::dlerror());
  void* entry = ::dlsym(handle, name);
  if (!entry) stop(std::string("cannot load a part of the program: ") + ::dlerror());
  return entry;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> items(argv, argv + argc);
  switch (orvane::scan_mode(items)) {
    case orvane::StartMode::signin_state:
      return orvane::run_signin_state_mode();
    case orvane::StartMode::signout:
      return reinterpret_cast<int (*)()>(
          load_entry(VEMRA_SIGNOUT_LIBRARY_NAME, VEMRA_SIGNOUT_ENTRY_NAME))();
    case orvane::StartMode::shell:
      break;
  }
  return reinterpret_cast<int (*)(int, char**)>(
      load_entry(VEMRA_SHELL_LIBRARY_NAME, VEMRA_SHELL_ENTRY_NAME))(argc, argv);
}
