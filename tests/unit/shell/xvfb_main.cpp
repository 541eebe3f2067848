// Runs the shell tests on a display of their own: an Xvfb server that picks a free display
// number, so several test processes can run at once. WebKit's data goes to a temp dir.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Xvfb {
  pid_t pid = -1;
  std::string display;
};

// Starts Xvfb and waits until it has written its display number (it does so once it accepts
// connections).
Xvfb start_xvfb() {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
           "1600x1000x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (pid < 0 || number.empty()) return {};
  return {pid, ":" + number};
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  const Xvfb xvfb = start_xvfb();
  if (xvfb.display.empty()) {
    std::fprintf(stderr, "could not start Xvfb\n");
    return 1;
  }
  char data_template[] = "/tmp/shell-test-XXXXXX";
  const char* data_dir = mkdtemp(data_template);
  if (!data_dir) return 1;
  setenv("DISPLAY", xvfb.display.c_str(), 1);
  setenv("XDG_DATA_HOME", data_dir, 1);
  setenv("XDG_CACHE_HOME", data_dir, 1);
  setenv("NO_AT_BRIDGE", "1", 1);

  const int result = RUN_ALL_TESTS();

  kill(xvfb.pid, SIGTERM);
  waitpid(xvfb.pid, nullptr, 0);
  std::error_code ignored;
  std::filesystem::remove_all(data_dir, ignored);
  return result;
}
