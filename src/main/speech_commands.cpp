#include "src/main/speech_commands.h"

#include "platform/common/child_process.h"
#include "platform/common/unicode_text.h"
#include "platform/shell/command_args.h"
#include "src/main/speech_arguments.h"

namespace orvane {
namespace {

using platform::common::ChildStream;
using platform::shell::InvokeRequest;

constexpr const char* kNoEngine = "no tts backend";

// Output of `which` and of the speaking engine is not wanted; input stays the shell's.
constexpr platform::common::ChildOptions kQuiet{.output = ChildStream::null_device,
                                                .error = ChildStream::null_device};

// What the first tts_available found; main thread only.
bool speech_probed = false;
bool speech_available = false;

// Stops speech in progress; waits for the engine, ignores how it went.
void interrupt_speech(const std::string& engine) {
  (void)platform::common::run_and_wait({engine, "-C"});
}

}  // namespace

std::optional<std::string> find_speech_engine() {
  auto status = platform::common::run_and_wait({"which", "spd-say"}, kQuiet);
  if (!status || *status != 0) return std::nullopt;
  return "spd-say";
}

void tts_available_command(InvokeRequest& request) {
  if (!speech_probed) {
    speech_available = find_speech_engine().has_value();
    speech_probed = true;
  }
  request.responder.resolve(speech_available);
}

void tts_stop_command(InvokeRequest& request) {
  if (auto engine = find_speech_engine()) interrupt_speech(*engine);
  request.responder.resolve(nullptr);
}

void tts_speak_command(InvokeRequest& request) {
  using namespace platform::shell;
  auto text = read_string_arg(request.command, request.payload, "text");
  if (!text) return request.responder.reject(std::move(text.error()));
  auto lang = read_optional_string_arg(request.command, request.payload, "lang");
  if (!lang) return request.responder.reject(std::move(lang.error()));
  auto rate = read_optional_f32_arg(request.command, request.payload, "rate");
  if (!rate) return request.responder.reject(std::move(rate.error()));

  auto engine = find_speech_engine();
  if (!engine) return request.responder.reject(kNoEngine);
  const std::string_view spoken = first_scalars(*text, kLongestSpokenText);
  if (platform::common::trim_unicode_space(spoken).empty())
    return request.responder.resolve(nullptr);
  interrupt_speech(*engine);

  auto started = platform::common::spawn_detached(
      speak_command(*engine, spoken, *lang, rate->value_or(1.0f)), kQuiet);
  if (!started) return request.responder.reject(std::move(started.error()));
  request.responder.resolve(nullptr);
}

}  // namespace orvane
