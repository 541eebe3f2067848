// The speech commands: tts_available, tts_speak and tts_stop, inline on the main thread,
// speaking through spd-say of the system speech dispatcher.
#pragma once

#include <optional>
#include <string>

#include "platform/shell/invoke.h"

namespace orvane {

// "spd-say" when `which spd-say` ends with success, else none. Waits for `which`.
std::optional<std::string> find_speech_engine();

// True or false: what the first call in this process found (later calls answer that
// result without looking again).
void tts_available_command(platform::shell::InvokeRequest& request);

// Arguments `text`, `lang`, `rate`. Interrupts speech in progress and starts speaking the
// first 400 characters of `text` without waiting. Answers null, "no tts backend", or the
// system's error text when the engine cannot be started; a blank text answers null and
// runs nothing after the engine lookup.
void tts_speak_command(platform::shell::InvokeRequest& request);

// Null, always: interrupts speech in progress when the engine is there.
void tts_stop_command(platform::shell::InvokeRequest& request);

}  // namespace orvane
