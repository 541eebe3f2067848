#include "src/main/script_literal.h"

#include <glib.h>

namespace orvane {
namespace {

// GLib has no Grapheme_Extend query; the combining marks Mn and Me make up nearly all of it.
bool is_combining(GUnicodeType type) {
  return type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_ENCLOSING_MARK;
}

bool is_unprintable(gunichar c, GUnicodeType type) {
  switch (type) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_PRIVATE_USE:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
      return true;
    case G_UNICODE_SPACE_SEPARATOR:
      return c != ' ';
    default:
      return false;
  }
}

// \u{...} with the code point in lower-case hex, without leading zeros.
std::string code_point_escape(gunichar c) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  do {
    hex.insert(hex.begin(), kDigits[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  return "\\u{" + hex + "}";
}

struct ShortEscape {
  gunichar c;
  const char* written;
};
constexpr ShortEscape kShortEscapes[] = {
    {'\\', "\\\\"}, {'"', "\\\""}, {'\t', "\\t"}, {'\r', "\\r"}, {'\n', "\\n"},
};

const char* short_escape(gunichar c) {
  for (const ShortEscape& escape : kShortEscapes) {
    if (escape.c == c) return escape.written;
  }
  return nullptr;
}

bool needs_code_point_escape(gunichar c) {
  const GUnicodeType type = g_unichar_type(c);
  return (c >= 0x300 && is_combining(type)) || is_unprintable(c, type);
}

bool is_ascii_digit(const char* p, const char* end) { return p < end && *p >= '0' && *p <= '9'; }

}  // namespace

std::string script_literal(std::string_view text) {
  std::string literal = "\"";
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  while (p < end) {
    if (*p == '\0') {
      ++p;
      // Before a digit, \0 would read as a legacy octal escape.
      literal += is_ascii_digit(p, end) ? code_point_escape(0) : "\\0";
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      literal += code_point_escape(0xFFFD);
      ++p;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    if (const char* escape = short_escape(c)) {
      literal += escape;
    } else if (needs_code_point_escape(c)) {
      literal += code_point_escape(c);
    } else {
      literal.append(p, next);
    }
    p = next;
  }
  literal += '"';
  return literal;
}

}  // namespace orvane
