// Child processes started from argument vectors, never through a shell.
#pragma once

#include <expected>
#include <string>
#include <vector>

namespace platform::common {

enum class ChildStream {
  inherit,      // the child shares the shell's stream
  null_device,  // the child's stream is /dev/null
};

struct ChildOptions {
  ChildStream input = ChildStream::inherit;
  ChildStream output = ChildStream::inherit;
  ChildStream error = ChildStream::inherit;
  // Descriptors of the shell that the child keeps open under the same numbers (all others
  // are closed on exec as usual).
  std::vector<int> keep_descriptors;
};

// Starts argv[0] with the arguments argv (argv[0] without a '/' is looked up on PATH) with
// the shell's environment and working directory, and returns at once. The child is reaped
// when it ends, by a small thread of its own, so that none is left as a zombie.
// Fails with the system's error text when the child cannot be started; an argument that
// holds a NUL byte cannot be passed to a program and fails as "Invalid argument".
std::expected<void, std::string> spawn_detached(const std::vector<std::string>& argv,
                                                const ChildOptions& options = {});

// Starts the child as spawn_detached does and waits for it. The answer is its exit code,
// or 128 + the signal number when a signal ended it.
std::expected<int, std::string> run_and_wait(const std::vector<std::string>& argv,
                                             const ChildOptions& options = {});

}  // namespace platform::common
