#include "src/main/main_window.h"

#include "platform/url/url.h"

namespace orvane {

using platform::shell::WindowAddress;

platform::shell::Result<WindowAddress> main_window_address(std::string_view first_address) {
  if (!first_address.starts_with("http")) {
    return WindowAddress::embedded(std::string(kEmbeddedStartPage));
  }
  const auto parsed = platform::url::parse(first_address);
  if (!parsed) {
    return platform::shell::shell_error("invalid start address: " +
                                        std::string(platform::url::error_name(parsed.error())));
  }
  return WindowAddress::external(*parsed);
}

platform::shell::WindowBuilder main_window_builder(WindowAddress address, std::string title,
                                                   std::string init_script) {
  platform::shell::WindowBuilder builder;
  builder.label = std::string(kMainWindowLabel);
  builder.address = std::move(address);
  builder.title = std::move(title);
  builder.inner_size = {1280, 800};
  builder.min_inner_size = platform::shell::LogicalSize{480, 360};
  builder.maximized = true;
  builder.visible = true;
  builder.focused = true;
  builder.init_scripts = {std::move(init_script)};
  return builder;
}

}  // namespace orvane
