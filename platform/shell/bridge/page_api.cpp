#include "platform/shell/bridge/page_api.h"

#include <string_view>

#include "platform/shell/bridge/invoke_key.h"

namespace embedded {
extern const unsigned char page_api_js[];
extern const std::size_t page_api_js_size;
}  // namespace embedded

namespace platform::shell {
namespace {

constexpr std::string_view kKeyPlaceholder = "@VEMRA_INVOKE_KEY@";

std::string make_script() {
  std::string script(reinterpret_cast<const char*>(embedded::page_api_js),
                     embedded::page_api_js_size);
  std::size_t at = script.rfind(kKeyPlaceholder);
  script.replace(at, kKeyPlaceholder.size(), invoke_key());
  return script;
}

}  // namespace

const std::string& page_api_script() {
  static const std::string script = make_script();
  return script;
}

}  // namespace platform::shell
