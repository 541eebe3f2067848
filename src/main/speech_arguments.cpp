#include "src/main/speech_arguments.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvane {
namespace {

constexpr float kLowestRate = 0.1f;
constexpr float kHighestRate = 2.0f;

// Like a saturating float-to-integer cast: NaN gives 0, values beyond the range its ends.
std::int32_t saturating_i32(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

int speech_rate_value(float rate) {
  float r = rate;
  if (r < kLowestRate) r = kLowestRate;
  if (r > kHighestRate) r = kHighestRate;
  const float v = std::round((r - 1.0f) * 100.0f);
  const std::int32_t whole = saturating_i32(v);
  if (whole < -100) return -100;
  if (whole > 100) return 100;
  return whole;
}

std::string_view speech_language_code(std::string_view lang) {
  return lang.substr(0, lang.find_first_of("-_"));
}

std::string_view first_scalars(std::string_view text, std::size_t scalars) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts_scalar = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_scalar && seen++ == scalars) return text.substr(0, i);
  }
  return text;
}

std::vector<std::string> speak_command(const std::string& engine, std::string_view text,
                                       const std::optional<std::string>& lang, float rate) {
  std::vector<std::string> argv = {engine, "-r", std::to_string(speech_rate_value(rate))};
  if (lang) {
    argv.push_back("-l");
    argv.push_back(std::string(speech_language_code(*lang)));
  }
  argv.push_back("--");
  argv.push_back(std::string(text));
  return argv;
}

}  // namespace orvane
