#include "src/main/command_table.h"

#include <array>

namespace orvane {
namespace {

// One row per command, e.g. {"tts_stop", Runs::inline_on_main_thread, tts_stop_command}.
constexpr std::array<CommandRow, 0> kCommands{};

}  // namespace

std::span<const CommandRow> command_table() { return kCommands; }

}  // namespace orvane
