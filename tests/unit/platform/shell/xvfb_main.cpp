// Runs the shell tests on a display of their own: an Xvfb server that picks a free display
// number, so several test processes can run at once, with openbox as window manager (focus
// and maximizing need one). WebKit's data goes to a temp dir.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

void quiet_output() {
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
}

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
    quiet_output();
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

// Starts openbox on $DISPLAY and waits, at most 20 s, until it has run its start-up command,
// which writes to a FIFO in `dir`. Returns the pid, or -1.
pid_t start_window_manager(const std::string& dir) {
  const std::string fifo = dir + "/wm-ready";
  if (mkfifo(fifo.c_str(), 0600) != 0) return -1;
  const int ready = open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // never blocks on a FIFO
  if (ready < 0) return -1;
  const std::string signal_ready = "sh -c 'echo > " + fifo + "'";
  const pid_t pid = fork();
  if (pid == 0) {
    quiet_output();
    execlp("openbox", "openbox", "--sm-disable", "--startup", signal_ready.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  pollfd wait_for{ready, POLLIN, 0};
  const bool started = pid > 0 && poll(&wait_for, 1, 20000) == 1;
  close(ready);
  if (!started && pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return started ? pid : -1;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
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
  setenv("XDG_CONFIG_HOME", data_dir, 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  const pid_t window_manager = start_window_manager(data_dir);
  if (window_manager < 0) {
    std::fprintf(stderr, "could not start openbox\n");
    stop(xvfb.pid);
    return 1;
  }

  const int result = RUN_ALL_TESTS();

  stop(window_manager);
  stop(xvfb.pid);
  std::error_code ignored;
  std::filesystem::remove_all(data_dir, ignored);
  return result;
}
