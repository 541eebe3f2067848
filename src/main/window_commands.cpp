#include "src/main/window_commands.h"

#include <array>
#include <utility>

#include "platform/shell/command_args.h"
#include "src/main/window_size.h"

namespace orvane {
namespace {

using platform::shell::LogicalSize;
using platform::shell::Result;
using platform::shell::WindowHandle;

constexpr std::array<std::pair<std::string_view, WindowCtlOp>, 7> kOps{{
    {"size", WindowCtlOp::size},
    {"close", WindowCtlOp::close},
    {"front", WindowCtlOp::front},
    {"framed", WindowCtlOp::framed},
    {"frameless", WindowCtlOp::frameless},
    {"maximize", WindowCtlOp::maximize},
    {"fullscreen", WindowCtlOp::fullscreen},
}};

// Queues the requests of `op`; the result is that of the request whose failure answers the
// page, the others' failures are dropped.
Result<void> apply(const WindowHandle& window, WindowCtlOp op, LogicalSize size) {
  switch (op) {
    case WindowCtlOp::size: {
      (void)window.set_fullscreen(false);
      (void)window.unmaximize();
      Result<void> sized = window.set_inner_size(size);
      if (sized) (void)window.center();
      return sized;
    }
    case WindowCtlOp::close:
      return window.close();
    case WindowCtlOp::front:
      (void)window.show();
      return window.focus();
    case WindowCtlOp::framed:
      return window.set_decorations(true);
    case WindowCtlOp::frameless:
      return window.set_decorations(false);
    case WindowCtlOp::maximize:
      return window.maximize();
    case WindowCtlOp::fullscreen:
      return window.set_fullscreen(true);
  }
  return {};
}

}  // namespace

std::optional<WindowCtlOp> window_ctl_op(std::string_view name) {
  for (const auto& [op_name, op] : kOps) {
    if (op_name == name) return op;
  }
  return std::nullopt;
}

void vemra_window_ctl(platform::shell::InvokeRequest& request) {
  namespace args = platform::shell;
  const auto op = args::read_string_arg(request.command, request.payload, "op");
  if (!op) return request.responder.reject(op.error());
  const auto width = args::read_optional_f64_arg(request.command, request.payload, "width");
  if (!width) return request.responder.reject(width.error());
  const auto height = args::read_optional_f64_arg(request.command, request.payload, "height");
  if (!height) return request.responder.reject(height.error());

  const auto which = window_ctl_op(*op);
  if (!which) return request.responder.reject(std::string(kUnknownWindowCtlOp));
  const LogicalSize size = clamped_inner_size(*width, *height, kWindowCtlSizeBounds);
  Result<void> done = apply(request.window, *which, size);
  if (!done) return request.responder.reject(done.error().message);
  request.responder.resolve(nullptr);
}

}  // namespace orvane
