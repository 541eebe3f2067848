// Readers of a page command's arguments. Each answers the value or the error text that
// ends the command; bodies read their arguments in order and stop at the first error.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shell/app.h"
#include "platform/shell/command_args.h"
#include "platform/shell/invoke.h"
#include "platform/shell/state_map.h"
#include "platform/shell/window.h"

namespace orvane {

using platform::shell::ArgResult;
using platform::shell::json_object_get;
using platform::shell::read_optional_u64;

// Named arguments of the request, read as the platform readers of the same names do.
ArgResult<std::string> read_string_arg(const platform::shell::InvokeRequest& request,
                                       std::string_view key);
ArgResult<std::optional<std::string>> read_optional_string_arg(
    const platform::shell::InvokeRequest& request, std::string_view key);
ArgResult<std::optional<std::uint64_t>> read_optional_u64_arg(
    const platform::shell::InvokeRequest& request, std::string_view key);
ArgResult<std::optional<double>> read_optional_f64_arg(
    const platform::shell::InvokeRequest& request, std::string_view key);
ArgResult<std::optional<float>> read_optional_f32_arg(const platform::shell::InvokeRequest& request,
                                                      std::string_view key);

// Arguments without a key. In this shell every web view is its window's own, so the
// calling window always reads.
platform::shell::WindowHandle read_calling_window_arg(
    const platform::shell::InvokeRequest& request);
platform::shell::AppHandle read_app_handle_arg(const platform::shell::InvokeRequest& request);

// Error text of read_managed_state when nothing of the type is registered.
std::string unmanaged_state_error(std::string_view field, std::string_view command);

// The state of type T registered in the application's state map, read for the command's
// field `field` (such as `slot`).
template <class T>
ArgResult<std::shared_ptr<T>> read_managed_state(const platform::shell::StateMap& state,
                                                 std::string_view field, std::string_view command) {
  std::shared_ptr<T> value = state.get<T>();
  if (!value) return std::unexpected(unmanaged_state_error(field, command));
  return value;
}

}  // namespace orvane
