#include "src/main/installer_start.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/common/child_process.h"
#include "platform/common/system_error.h"
#include "src/main/installer_name.h"

namespace orvane {
namespace {

using platform::common::ChildOptions;
using platform::common::ChildStream;
using platform::common::system_error_text;

std::unexpected<std::string> start_failure(const std::string& reason) {
  return std::unexpected("Failed to start installer: " + reason);
}

std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Runs the file from a read-only descriptor of its own: a program cannot be started while
// a descriptor open for writing exists.
std::expected<void, std::string> run_file(UniqueFd file, std::vector<std::string> arguments) {
  UniqueFd readable(::open(descriptor_path(file.get()).c_str(), O_RDONLY | O_CLOEXEC));
  if (readable.get() < 0) return start_failure(system_error_text(errno));
  file.reset();
  std::vector<std::string> argv{descriptor_path(readable.get())};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto started = platform::common::spawn_detached(argv, {.input = ChildStream::inherit,
                                                         .output = ChildStream::null_device,
                                                         .error = ChildStream::null_device,
                                                         .keep_descriptors = {readable.get()}});
  if (!started) return start_failure(started.error());
  return {};
}

}  // namespace

std::expected<void, std::string> start_installer(UniqueFd file, const std::string& path) {
  switch (installer_kind(std::filesystem::path(path).filename().string())) {
    case InstallerKind::windows_installer:
      return run_file(std::move(file), {"/S", "/UPDATE", "/R"});
    case InstallerKind::app_image: {
      struct stat st{};
      if (::fstat(file.get(), &st) == 0) (void)::fchmod(file.get(), 0755);
      return run_file(std::move(file), {});
    }
    case InstallerKind::opened:
      break;
  }
  // The opener is handed the name; the private download directory keeps other users from
  // replacing it.
  auto started =
      platform::common::spawn_detached({"xdg-open", path}, {.input = ChildStream::inherit,
                                                            .output = ChildStream::null_device,
                                                            .error = ChildStream::null_device});
  if (!started) return start_failure(started.error());
  return {};
}

}  // namespace orvane
