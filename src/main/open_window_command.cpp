#include "src/main/open_window_command.h"

#include "config/build_settings.h"
#include "platform/shell/command_args.h"
#include "src/main/init_script.h"
#include "src/main/panel_address.h"
#include "src/main/window_size.h"

namespace orvane {
namespace {

bool is_label_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

constexpr PanelAddressErrorTexts kAddressErrors{
    "vemra_open_window: no panel address",
    "vemra_open_window: bad address",
    "vemra_open_window: foreign host refused",
};

}  // namespace

std::string clean_window_label(const std::optional<std::string>& label) {
  // Only ASCII is kept, so going through the bytes keeps the same characters as going through
  // the code points: no byte of a multi-byte character is ASCII.
  const std::string_view source = label ? std::string_view(*label) : kDefaultSecondaryLabel;
  std::string cleaned;
  for (const char c : source) {
    if (cleaned.size() == kMaxLabelLength) break;
    if (is_label_character(c)) cleaned += c;
  }
  return cleaned.empty() ? std::string(kDefaultSecondaryLabel) : cleaned;
}

std::string default_window_title(std::optional<std::string> title) {
  return title ? std::move(*title) : std::string("ومرا");
}

platform::shell::WindowBuilder secondary_window_builder(std::string label,
                                                        const platform::url::Url& address,
                                                        std::string title,
                                                        platform::shell::LogicalSize size,
                                                        std::string_view panel_address) {
  platform::shell::WindowBuilder builder;
  builder.label = std::move(label);
  builder.address = platform::shell::WindowAddress::external(address);
  builder.title = std::move(title);
  builder.inner_size = size;
  builder.focused = true;
  builder.init_scripts = {panel_init_script(panel_address)};
  return builder;
}

void vemra_open_window(platform::shell::InvokeRequest& request) {
  namespace args = platform::shell;
  const std::string_view command = request.command;
  const auto url = args::read_string_arg(command, request.payload, "url");
  if (!url) return request.responder.reject(url.error());
  const auto width = args::read_optional_f64_arg(command, request.payload, "width");
  if (!width) return request.responder.reject(width.error());
  const auto height = args::read_optional_f64_arg(command, request.payload, "height");
  if (!height) return request.responder.reject(height.error());
  auto label = args::read_optional_string_arg(command, request.payload, "label");
  if (!label) return request.responder.reject(label.error());
  auto title = args::read_optional_string_arg(command, request.payload, "title");
  if (!title) return request.responder.reject(title.error());

  const auto address = parse_panel_address(*url);
  if (!address) return request.responder.reject(std::string(kAddressErrors[address.error()]));
  const auto panel = platform::url::parse(build_settings::builtin_start_address);

  const std::string cleaned = clean_window_label(*label);
  if (auto existing = request.app.get_window(cleaned)) {
    (void)existing->show();
    (void)existing->focus();
    return request.responder.resolve(nullptr);
  }
  const auto size = clamped_inner_size(*width, *height, kSecondaryWindowSizeBounds);
  auto built = request.app.build_window(secondary_window_builder(
      cleaned, *address, default_window_title(std::move(*title)), size, panel->href()));
  if (!built) return request.responder.reject(built.error().message);
  (void)built->focus();
  request.responder.resolve(nullptr);
}

}  // namespace orvane
