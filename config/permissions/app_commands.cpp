#include "config/permissions/app_commands.h"

#include <array>

namespace config::permissions {
namespace {

constexpr auto kAppPageCommands = std::to_array<std::string_view>({
    "kifo_devtools",
    "kifo_private_window",
    "kifo_set_options",
    "tts_available",
    "tts_speak",
    "tts_stop",
    "vemra_app_ready",
    "vemra_gate_open",
    "vemra_gate_show",
    "vemra_open_app_window",
    "vemra_open_window",
    "vemra_signin_forget",
    "vemra_signin_forget_here",
    "vemra_signin_mint",
    "vemra_signin_share",
    "vemra_signin_state",
    "vemra_update_begin",
    "vemra_update_chunk",
    "vemra_update_install",
    "vemra_window_ctl",
});

}  // namespace

std::span<const std::string_view> app_page_commands() { return kAppPageCommands; }

}  // namespace config::permissions
