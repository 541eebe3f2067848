#include "platform/shell/app.h"

#include "platform/shell/app_core.h"
#include "platform/shell/native_window.h"
#include "platform/shell/window_record.h"

namespace platform::shell {

EventLoopProxy AppHandle::proxy() const { return EventLoopProxy(core_->queue); }

StateMap& AppHandle::state() const { return core_->state; }

const ApplicationContext& AppHandle::context() const { return core_->context; }

std::optional<WindowHandle> AppHandle::get_window(std::string_view label) const {
  if (auto record = core_->windows.find(label)) return WindowHandle(std::move(record));
  return std::nullopt;
}

std::vector<WindowHandle> AppHandle::windows() const {
  std::vector<WindowHandle> handles;
  for (auto& record : core_->windows.all()) handles.emplace_back(std::move(record));
  return handles;
}

std::optional<WindowHandle> AppHandle::window_for_webview(WebKitWebView* view) const {
  if (auto record = core_->windows.find_by_view(view)) return WindowHandle(std::move(record));
  return std::nullopt;
}

Result<WindowHandle> AppHandle::build_window(WindowBuilder builder) const {
  if (core_->queue->closed()) return shell_error(kEventLoopClosed);
  auto record = std::make_shared<detail::WindowRecord>(builder.label, proxy());
  if (!core_->windows.add(record)) {
    return shell_error("a window with the label `" + builder.label + "` already exists");
  }
  if (core_->queue->is_main_thread()) {
    detail::create_native_window(core_, record, builder);
    return WindowHandle(std::move(record));
  }
  const bool posted = core_->queue->post([app = core_, record, builder = std::move(builder)] {
    detail::create_native_window(app, record, builder);
  });
  if (!posted) {
    core_->windows.remove(*record);
    record->state = detail::WindowRecord::State::Gone;
    return shell_error(kEventLoopClosed);
  }
  return WindowHandle(std::move(record));
}

bool AppHandle::request_exit(int code) const {
  return core_->queue->post([app = std::weak_ptr(core_), code] {
    if (auto core = app.lock()) core->end_loop(code);
  });
}

}  // namespace platform::shell
