// The main window's initialisation script: the start address and boot language globals,
// then the page script.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// scripts/page-script.js as built into the program.
std::string_view page_script();

// "window.__QX_PANEL_URL=" <start address literal> ";\nwindow.__QX_BOOT_LANG="
// <boot language literal> ";\n" and the page script unchanged.
std::string main_init_script(std::string_view start_address, std::string_view boot_language);

}  // namespace orvane
