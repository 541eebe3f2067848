#include "src/main/init_script.h"

#include <cstddef>

#include "src/main/script_literal.h"

namespace embedded {
extern const unsigned char page_script[];
extern const std::size_t page_script_size;
}  // namespace embedded

namespace orvane {

std::string_view page_script() {
  return {reinterpret_cast<const char*>(embedded::page_script), embedded::page_script_size};
}

namespace {

std::string panel_url_assignment(std::string_view address) {
  return "window.__QX_PANEL_URL=" + script_literal(address) + ";\n";
}

}  // namespace

std::string main_init_script(std::string_view start_address, std::string_view boot_language) {
  std::string script = panel_url_assignment(start_address);
  script += "window.__QX_BOOT_LANG=";
  script += script_literal(boot_language);
  script += ";\n";
  script += page_script();
  return script;
}

std::string panel_init_script(std::string_view panel_address) {
  return panel_url_assignment(panel_address) + std::string(page_script());
}

}  // namespace orvane
