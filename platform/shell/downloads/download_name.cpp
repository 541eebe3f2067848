/*
 * Reduces a name chosen by a page to a single visible path component, and derives the alternatives
 * to try when that name is taken. Cleaning drops the folder part and leading dots first, then
 * copies the rest while replacing controls. Numbering does no cleaning, so it expects a name that
 * has already been through it.
 */
#include "platform/shell/downloads/download_name.h"

namespace platform::shell {
namespace {

// The UTF-8 forms of the C1 controls (U+0080..U+009F) and of the Bidi_Control characters,
// which can make "txt.exe" look like "exe.txt".
bool is_encoded_control(std::string_view text) {
  // C2 also leads ordinary characters: C2 85 is a control, C2 A9 is not and stays.
  if (text.size() >= 2 && text[0] == '\xc2') {
    const auto second = static_cast<unsigned char>(text[1]);
    return second >= 0x80 && second <= 0x9f;
  }
  static constexpr std::string_view kBidiControls[] = {
      "\xd8\x9c",                                                                      // U+061C
      "\xe2\x80\x8e", "\xe2\x80\x8f",                                                  // U+200E..F
      "\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae",  // U+202A..E
      "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9",                  // U+2066..9
  };
  for (std::string_view control : kBidiControls)
    if (text.starts_with(control)) return true;
  return false;
}

// Valid only after is_encoded_control has matched: the listed forms led by neither C2 nor D8 start
// with E2 and take three bytes.
std::size_t encoded_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  return lead == 0xc2 || lead == 0xd8 ? 2 : 3;
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  if (std::size_t slash = suggested.find_last_of('/'); slash != std::string_view::npos) {
    suggested.remove_prefix(slash + 1);
  }
  while (suggested.starts_with('.')) suggested.remove_prefix(1);
  std::string name;
  while (!suggested.empty()) {
    const auto byte = static_cast<unsigned char>(suggested[0]);
    std::size_t length = 1;
    if (byte < 0x20 || byte == 0x7f) {
      name += '_';
    } else if (is_encoded_control(suggested)) {
      name += '_';
      // Skips the whole sequence, so one control gives one "_" and no stray continuation byte.
      length = encoded_length(suggested);
    } else {
      name += suggested[0];
    }
    suggested.remove_prefix(length);
  }
  return name.empty() ? "download" : name;
}

std::string numbered_download_name(std::string_view name, unsigned n) {
  if (n == 0) return std::string(name);
  std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".rc" with 1 gives ".rc (1)", while "a.tar.gz" gives "a.tar
  // (1).gz".
  if (dot == std::string_view::npos || dot == 0) dot = name.size();
  return std::string(name.substr(0, dot)) + " (" + std::to_string(n) + ")" +
         std::string(name.substr(dot));
}

}  // namespace platform::shell
