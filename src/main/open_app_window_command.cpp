#include "src/main/open_app_window_command.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/common/child_process.h"
#include "platform/shell/command_args.h"
#include "src/main/panel_address.h"

namespace orvane {
namespace {

constexpr PanelAddressErrorTexts kAddressErrors{
    "vemra_open_app_window: no panel address",
    "bad address",
    "foreign host refused",
};

}  // namespace

std::filesystem::path program_file_of_link(const std::filesystem::path& link_target) {
  static constexpr std::string_view kGone = " (deleted)";
  const std::string& text = link_target.native();
  std::error_code error;
  if (!text.ends_with(kGone) || std::filesystem::exists(link_target, error)) return link_target;
  return text.substr(0, text.size() - kGone.size());
}

void vemra_open_app_window(platform::shell::InvokeRequest& request) {
  const auto url = platform::shell::read_string_arg(request.command, request.payload, "url");
  if (!url) return request.responder.reject(url.error());
  const auto address = parse_panel_address(*url);
  if (!address) return request.responder.reject(std::string(kAddressErrors[address.error()]));

  std::error_code error;
  const std::filesystem::path program =
      program_file_of_link(std::filesystem::read_symlink("/proc/self/exe", error));
  if (error) return request.responder.reject(error.message());
  const auto started =
      platform::common::spawn_detached({program.string(), std::string(address->href())});
  if (!started) return request.responder.reject(started.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvane
