#include "src/main/env_text.h"

#include <cstdlib>

#include <glib.h>

namespace orvane {
namespace {

// GLib's space test covers the separators (Zs, Zl, Zp) and the ASCII controls \t \n \v \f \r;
// White_Space adds NEXT LINE.
bool is_white_space(gunichar c) { return g_unichar_isspace(c) || c == 0x85; }

}  // namespace

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !is_utf8(value)) return std::nullopt;
  return std::string(value);
}

bool is_utf8(std::string_view bytes) {
  if (bytes.empty()) return true;
  return g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
}

std::string_view trim_white_space(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && is_white_space(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* last = g_utf8_find_prev_char(begin, end);
    if (!last || !is_white_space(g_utf8_get_char(last))) break;
    end = last;
  }
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace orvane
