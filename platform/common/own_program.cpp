#include "platform/common/own_program.h"

#include <string>
#include <string_view>

namespace platform::common {

std::expected<std::filesystem::path, std::error_code> own_program_file() {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::unexpected(error);
  return program_file_of_link(target);
}

std::filesystem::path program_file_of_link(const std::filesystem::path& link_target) {
  static constexpr std::string_view kGone = " (deleted)";
  const std::string& text = link_target.native();
  std::error_code error;
  if (!text.ends_with(kGone) || std::filesystem::exists(link_target, error)) return link_target;
  return text.substr(0, text.size() - kGone.size());
}

}  // namespace platform::common
