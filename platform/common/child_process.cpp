#include "platform/common/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/common/system_error.h"

extern char** environ;

namespace platform::common {
namespace {

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

int add_stream(posix_spawn_file_actions_t* actions, int descriptor, ChildStream stream) {
  if (stream == ChildStream::inherit) return 0;
  const int flags = descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY;
  return posix_spawn_file_actions_addopen(actions, descriptor, "/dev/null", flags, 0);
}

std::expected<pid_t, std::string> start(const std::vector<std::string>& argv,
                                        const ChildOptions& options) {
  if (argv.empty()) return std::unexpected(system_error_text(EINVAL));
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& argument : argv) {
    if (argument.find('\0') != std::string::npos) return std::unexpected(system_error_text(EINVAL));
    pointers.push_back(const_cast<char*>(argument.c_str()));
  }
  pointers.push_back(nullptr);

  FileActions actions;
  int error = add_stream(actions.get(), STDIN_FILENO, options.input);
  if (!error) error = add_stream(actions.get(), STDOUT_FILENO, options.output);
  if (!error) error = add_stream(actions.get(), STDERR_FILENO, options.error);
  // dup2 onto itself clears close-on-exec in the child only.
  for (int descriptor : options.keep_descriptors) {
    if (!error) error = posix_spawn_file_actions_adddup2(actions.get(), descriptor, descriptor);
  }
  if (error) return std::unexpected(system_error_text(error));

  pid_t pid = 0;
  error = posix_spawnp(&pid, pointers[0], actions.get(), nullptr, pointers.data(), environ);
  if (error) return std::unexpected(system_error_text(error));
  return pid;
}

}  // namespace

std::expected<void, std::string> spawn_detached(const std::vector<std::string>& argv,
                                                const ChildOptions& options) {
  auto pid = start(argv, options);
  if (!pid) return std::unexpected(std::move(pid.error()));
  try {
    std::thread([child = *pid] { wait_for(child); }).detach();
  } catch (const std::system_error& error) {
    // The child runs, so the start stands; unreaped, it stays a zombie until we exit.
    std::fprintf(stderr, "child process %d: no thread to reap it: %s\n", static_cast<int>(*pid),
                 error.what());
  }
  return {};
}

std::expected<int, std::string> run_and_wait(const std::vector<std::string>& argv,
                                             const ChildOptions& options) {
  auto pid = start(argv, options);
  if (!pid) return std::unexpected(std::move(pid.error()));
  const int code = wait_for(*pid);
  if (code < 0) return std::unexpected(system_error_text(ECHILD));
  return code;
}

}  // namespace platform::common
