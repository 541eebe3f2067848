#include "src/main/open_app_window_command.h"

#include "platform/common/child_process.h"
#include "platform/common/own_program.h"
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

void vemra_open_app_window(platform::shell::InvokeRequest& request) {
  const auto url = platform::shell::read_string_arg(request.command, request.payload, "url");
  if (!url) return request.responder.reject(url.error());
  const auto address = parse_panel_address(*url);
  if (!address) return request.responder.reject(std::string(kAddressErrors[address.error()]));

  const auto program = platform::common::own_program_file();
  if (!program) return request.responder.reject(program.error().message());
  const auto started =
      platform::common::spawn_detached({program->string(), std::string(address->href())});
  if (!started) return request.responder.reject(started.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvane
