// The command line of the speech engine (spd-say): rate, language code, the text cut to
// length, and the argument vector that speaks it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::size_t kLongestSpokenText = 400;  // Unicode scalar values

// The engine's rate (-100 to 100) for a speaking rate where 1.0 is normal: the rate is held
// to 0.1..2.0, then (rate - 1) * 100 is rounded half away from zero, all in 32-bit float.
// NaN gives 0.
int speech_rate_value(float rate);

// The part of `lang` before its first '-' or '_' ("fa-IR" gives "fa"); may be empty.
std::string_view speech_language_code(std::string_view lang);

// The first `scalars` characters of UTF-8 `text`.
std::string_view first_scalars(std::string_view text, std::size_t scalars);

// <engine> "-r" <rate> ["-l" <code>] "--" <text>; the text is passed as given.
std::vector<std::string> speak_command(const std::string& engine, std::string_view text,
                                       const std::optional<std::string>& lang, float rate);

}  // namespace orvane
