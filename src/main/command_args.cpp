#include "src/main/command_args.h"

namespace orvane {

namespace shell = platform::shell;
using shell::InvokeRequest;

ArgResult<std::string> read_string_arg(const InvokeRequest& request, std::string_view key) {
  return shell::read_string_arg(request.command, request.payload, key);
}

ArgResult<std::optional<std::string>> read_optional_string_arg(const InvokeRequest& request,
                                                               std::string_view key) {
  return shell::read_optional_string_arg(request.command, request.payload, key);
}

ArgResult<std::optional<std::uint64_t>> read_optional_u64_arg(const InvokeRequest& request,
                                                              std::string_view key) {
  return shell::read_optional_u64_arg(request.command, request.payload, key);
}

ArgResult<std::optional<double>> read_optional_f64_arg(const InvokeRequest& request,
                                                       std::string_view key) {
  return shell::read_optional_f64_arg(request.command, request.payload, key);
}

ArgResult<std::optional<float>> read_optional_f32_arg(const InvokeRequest& request,
                                                      std::string_view key) {
  return shell::read_optional_f32_arg(request.command, request.payload, key);
}

shell::WindowHandle read_calling_window_arg(const InvokeRequest& request) { return request.window; }

shell::AppHandle read_app_handle_arg(const InvokeRequest& request) { return request.app; }

std::string unmanaged_state_error(std::string_view field, std::string_view command) {
  return "no managed state for field " + shell::backquoted(field) + " of command " +
         shell::backquoted(command) + ": nothing of its type was registered";
}

}  // namespace orvane
