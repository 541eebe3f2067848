#include "src/main/command_table.h"

#include <array>

#include "src/main/gate_commands.h"
#include "src/main/open_app_window_command.h"
#include "src/main/open_window_command.h"
#include "src/main/speech_commands.h"
#include "src/main/update_commands.h"
#include "src/main/window_commands.h"
#include "src/signin/signin_commands.h"

namespace orvane {
namespace {

// One row per command, sorted by name.
constexpr auto kCommands = std::to_array<CommandRow>({
    {"tts_available", Runs::inline_on_main_thread, tts_available_command},
    {"tts_speak", Runs::inline_on_main_thread, tts_speak_command},
    {"tts_stop", Runs::inline_on_main_thread, tts_stop_command},
    {"vemra_app_ready", Runs::inline_on_main_thread, vemra_app_ready},
    {"vemra_gate_open", Runs::inline_on_main_thread, vemra_gate_open},
    {"vemra_gate_show", Runs::inline_on_main_thread, vemra_gate_show},
    {"vemra_open_app_window", Runs::inline_on_main_thread, vemra_open_app_window},
    {"vemra_open_window", Runs::task, vemra_open_window},
    {"vemra_signin_forget", Runs::task, vemra_signin_forget},
    {"vemra_signin_forget_here", Runs::task, vemra_signin_forget_here},
    {"vemra_signin_mint", Runs::task, vemra_signin_mint},
    {"vemra_signin_share", Runs::task, vemra_signin_share},
    {"vemra_signin_state", Runs::inline_on_main_thread, vemra_signin_state},
    {"vemra_update_begin", Runs::inline_on_main_thread, vemra_update_begin_command},
    {"vemra_update_chunk", Runs::inline_on_main_thread, vemra_update_chunk_command},
    {"vemra_update_install", Runs::inline_on_main_thread, vemra_update_install_command},
    {"vemra_window_ctl", Runs::task, vemra_window_ctl},
});

}  // namespace

std::span<const CommandRow> command_table() { return kCommands; }

}  // namespace orvane
