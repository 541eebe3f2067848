#include "shared-signin/src/signout_stamp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <string>

#include "platform/common/unicode_text.h"
#include "shared-signin/src/private_dir.h"
#include "shared-signin/src/record.h"

namespace signin {
namespace {

constexpr char kStampName[] = "signed-out-at";

std::int64_t read_stamp_at(int dir_fd) {
  UniqueFd file(::openat(dir_fd, kStampName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) return 0;
  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (!platform::common::is_valid_utf8(text)) return 0;
  return parse_signed_out_at(text).value_or(0);
}

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::optional<std::int64_t> parse_signed_out_at(std::string_view text) {
  text = platform::common::trim_unicode_space(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  // Parse the magnitude with its sign so that the minimum value is in range.
  const std::string signed_digits = (negative ? "-" : "") + std::string(text);
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), value);
  if (error != std::errc() || end != signed_digits.data() + signed_digits.size())
    return std::nullopt;
  return value;
}

std::int64_t read_signed_out_at(const std::filesystem::path& dir) {
  const auto dir_fd = open_private_dir(dir, DirMode::keep);
  if (!dir_fd) return 0;
  return read_stamp_at(dir_fd->get());
}

void write_signed_out_at(const std::filesystem::path& dir) {
  [[maybe_unused]] const auto made = make_private_dir(dir);
  const auto dir_fd = open_private_dir(dir, DirMode::keep);
  if (!dir_fd) return;
  const std::int64_t now = now_millis();
  const std::int64_t previous = read_stamp_at(dir_fd->get());
  const std::int64_t after_previous =
      previous == std::numeric_limits<std::int64_t>::max() ? previous : previous + 1;
  const std::int64_t stamp = after_previous > now ? after_previous : now;
  UniqueFd file(::openat(dir_fd->get(), kStampName,
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.get() < 0) return;
  write_all(file.get(), std::to_string(stamp) + "\n");
}

}  // namespace signin
