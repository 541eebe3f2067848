#include "src/main/download_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/common/own_directory.h"
#include "platform/common/system_error.h"

namespace orvane {

using platform::common::system_error_text;

std::filesystem::path download_dir_path() {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::filesystem::path base = tmpdir && *tmpdir ? tmpdir : "/tmp";
  return base / "vemra-update";
}

std::expected<UniqueFd, std::string> open_download_dir(const std::filesystem::path& dir,
                                                       DirCreation creation) {
  if (creation == DirCreation::create) {
    if (auto made = platform::common::make_own_directory(dir); !made)
      return std::unexpected(system_error_text(made.error()));
  }
  auto fd = platform::common::open_own_directory(dir, false);
  if (fd) return std::move(*fd);
  const auto refusal = fd.error();
  if (refusal.kind == platform::common::DirRefusal::Kind::system_error && refusal.error != ENOTDIR)
    return std::unexpected(system_error_text(refusal.error));
  return std::unexpected(kUnsafeDownloadDirectory);
}

std::expected<void, std::string> create_empty_file(int dir, const std::string& name) {
  UniqueFd fd(
      ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) return std::unexpected(system_error_text(errno));
  return {};
}

std::expected<void, std::string> append_to_file(int dir, const std::string& name,
                                                std::span<const std::uint8_t> bytes) {
  UniqueFd fd(::openat(dir, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(system_error_text(errno));
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(system_error_text(errno));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  if (::close(fd.release()) != 0) return std::unexpected(system_error_text(errno));
  return {};
}

std::expected<UniqueFd, std::string> open_existing_file(int dir, const std::string& name) {
  UniqueFd fd(::openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(system_error_text(errno));
  return fd;
}

}  // namespace orvane
