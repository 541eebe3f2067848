// The windows' initialisation scripts: the start address global (and in the main window the
// boot language), then the page script.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The page script as built into the program: scripts/desktop-bridge.js, then
// scripts/launcher-guard.js.
std::string_view page_script();

// "window.__QX_PANEL_URL=" <start address literal> ";\nwindow.__QX_BOOT_LANG="
// <boot language literal> ";\n" and the page script unchanged.
std::string main_init_script(std::string_view start_address, std::string_view boot_language);

// A secondary window's: "window.__QX_PANEL_URL=" <panel address literal> ";\n" and the page
// script unchanged; no boot language.
std::string panel_init_script(std::string_view panel_address);

}  // namespace orvane
