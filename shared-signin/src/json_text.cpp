/*
 * Checks a JSON text in full once, then hands out values as views into it, which are scanned again
 * whenever they are opened. read_document does the checking; the walks over members and elements,
 * and the string decoding, rely on it and ignore scan results. They must therefore be given only
 * values that came from read_document or from a walk over such a value. The text has to outlive
 * every value taken from it.
 */
#include "shared-signin/src/json_text.h"

#include <charconv>
#include <vector>

#include "platform/common/unicode_text.h"

namespace signin::json {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads forward through text already known to be UTF-8; every scan_ function leaves `pos`
// just past what it accepted.
struct Scanner {
  std::string_view text;
  std::size_t pos = 0;

  bool at_end() const { return pos >= text.size(); }
  // The NUL given at the end starts no token, so callers can test the next character without
  // checking for the end first.
  char peek() const { return at_end() ? '\0' : text[pos]; }
  bool take(char c) {
    if (at_end() || text[pos] != c) return false;
    ++pos;
    return true;
  }
  void skip_space() {
    while (!at_end() && is_space(text[pos])) ++pos;
  }

  bool scan_string() {
    if (!take('"')) return false;
    while (!at_end()) {
      // Unsigned, because bytes from 0x80 up would be negative where char is signed and be refused
      // below as control characters.
      const auto c = static_cast<unsigned char>(text[pos++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (at_end()) return false;
      const char escape = text[pos++];
      if (escape == 'u') {
        for (int i = 0; i < 4; ++i)
          if (at_end() || hex_digit(text[pos++]) < 0) return false;
      } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }

  bool scan_digits() {
    const std::size_t start = pos;
    while (!at_end() && is_digit(text[pos])) ++pos;
    return pos > start;
  }

  bool scan_number() {
    take('-');
    // A leading zero stands alone. In "01" the scan stops after the 0 and succeeds; the text is
    // refused because the 1 is neither a comma, a closing bracket nor the end.
    if (!take('0') && !(is_digit(peek()) && scan_digits())) return false;
    if (take('.') && !scan_digits()) return false;
    if (peek() == 'e' || peek() == 'E') {
      ++pos;
      if (!take('+')) take('-');
      if (!scan_digits()) return false;
    }
    return true;
  }

  bool scan_literal() {
    for (const std::string_view word : {"true", "false", "null"}) {
      if (text.substr(pos).starts_with(word)) {
        pos += word.size();
        return true;
      }
    }
    return false;
  }

  bool scan_scalar() {
    const char c = peek();
    if (c == '"') return scan_string();
    if (c == '-' || is_digit(c)) return scan_number();
    return scan_literal();
  }

  // A name, the colon and the space before the member's value.
  bool scan_member_name() {
    skip_space();
    if (!scan_string()) return false;
    skip_space();
    return take(':');
  }

  // One value of any depth, without recursion.
  bool scan_value() {
    // For [1,{"a":2}] this holds "]", then "]}" inside the object, "]" after it and nothing at the
    // end. Nesting thus costs heap memory, not call stack.
    std::vector<char> open;  // the closing bracket of each container entered
    for (;;) {
      skip_space();
      if (take('{')) {
        skip_space();
        if (!take('}')) {
          open.push_back('}');
          if (!scan_member_name()) return false;
          continue;
        }
      } else if (take('[')) {
        skip_space();
        if (!take(']')) {
          open.push_back(']');
          continue;
        }
      } else if (!scan_scalar()) {
        return false;
      }
      // A value has ended: close containers until another value is due.
      for (;;) {
        if (open.empty()) return true;
        skip_space();
        if (take(',')) {
          if (open.back() == '}' && !scan_member_name()) return false;
          // The outer loop now insists on a value, so the trailing comma in [1,] is refused.
          break;
        }
        if (!take(open.back())) return false;
        open.pop_back();
      }
    }
  }

  // Scans a value known to be well-formed and gives it.
  Value value() {
    skip_space();
    // Taken after the space, so the value's text begins with its own bracket or quote; the walks
    // count on that when they start at position 1.
    const std::size_t start = pos;
    const char first = peek();
    scan_value();
    const Kind kind = first == '{'                      ? Kind::object
                      : first == '['                    ? Kind::array
                      : first == '"'                    ? Kind::string
                      : first == '-' || is_digit(first) ? Kind::number
                                                        : Kind::literal;
    return {kind, text.substr(start, pos - start)};
  }
};

// Expects a code point that is not a surrogate, which decode_string ensures. U+20AC becomes E2 82
// AC.
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The four hexadecimal digits at `at` (known to be there).
char32_t hex4(std::string_view text, std::size_t at) {
  char32_t code = 0;
  for (std::size_t i = 0; i < 4; ++i) code = code * 16 + hex_digit(text[at + i]);
  return code;
}

}  // namespace

std::optional<Value> read_document(std::string_view text) {
  // The scanner lets bytes from 0x80 up through inside strings unexamined, so this is the only
  // check on them.
  if (!platform::common::is_valid_utf8(text)) return std::nullopt;
  Scanner scanner{text};
  scanner.skip_space();
  const std::size_t start = scanner.pos;
  if (!scanner.scan_value()) return std::nullopt;
  const std::size_t end = scanner.pos;
  scanner.skip_space();
  if (!scanner.at_end()) return std::nullopt;
  // scan_value reports only success, so the value is scanned a second time, on its own text, to
  // get its kind.
  Scanner again{text.substr(start, end - start)};
  return again.value();
}

// False means only that visit stopped the walk; a value that is not an object gives true without a
// visit. A name that cannot be decoded still reaches visit, as nullopt.
bool for_each_member(
    const Value& object,
    const std::function<bool(const std::optional<std::string>& name, const Value& value)>& visit) {
  if (object.kind != Kind::object) return true;
  Scanner scanner{object.text, 1};
  scanner.skip_space();
  if (scanner.take('}')) return true;
  for (;;) {
    scanner.skip_space();
    const std::size_t name_start = scanner.pos;
    scanner.scan_string();
    const Value name{Kind::string, object.text.substr(name_start, scanner.pos - name_start)};
    scanner.skip_space();
    scanner.take(':');
    const Value value = scanner.value();
    if (!visit(decode_string(name), value)) return false;
    scanner.skip_space();
    if (!scanner.take(',')) return true;
  }
}

// Follows the same convention as for_each_member: true for an empty array or another kind of
// value, false only when visit asked to stop.
bool for_each_element(const Value& array, const std::function<bool(const Value& value)>& visit) {
  if (array.kind != Kind::array) return true;
  Scanner scanner{array.text, 1};
  scanner.skip_space();
  if (scanner.take(']')) return true;
  for (;;) {
    if (!visit(scanner.value())) return false;
    scanner.skip_space();
    if (!scanner.take(',')) return true;
  }
}

std::optional<Value> member(const Value& object, std::string_view name) {
  if (object.kind != Kind::object) return std::nullopt;
  std::optional<Value> found;
  for_each_member(object, [&](const std::optional<std::string>& member_name, const Value& value) {
    // The walk always runs to the end, so the last duplicate wins: {"a":1,"a":2} gives 2 for "a".
    // An undecodable name equals nothing and is passed over.
    if (member_name == name) found = value;
    return true;
  });
  return found;
}

std::optional<std::string> decode_string(const Value& value) {
  if (value.kind != Kind::string) return std::nullopt;
  const std::string_view text = value.text.substr(1, value.text.size() - 2);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      out += text[i++];
      continue;
    }
    // The scan has already refused a backslash with nothing after it, so this index stays inside
    // the text.
    const char escape = text[i + 1];
    i += 2;
    switch (escape) {
      case 'b':
        out += '\b';
        continue;
      case 'f':
        out += '\f';
        continue;
      case 'n':
        out += '\n';
        continue;
      case 'r':
        out += '\r';
        continue;
      case 't':
        out += '\t';
        continue;
      case 'u':
        break;
      default:  // " \ /
        out += escape;
        continue;
    }
    char32_t code = hex4(text, i);
    i += 4;
    // A low surrogate with no high one before it has no UTF-8 form, so the whole string is
    // refused, as it is for a high one without its partner.
    if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (!text.substr(i).starts_with("\\u")) return std::nullopt;
      const char32_t low = hex4(text, i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 6;
    }
    append_utf8(out, code);
  }
  return out;
}

std::optional<std::int64_t> integer_value(const Value& value) {
  // Goes by the spelling, not the value: 1.0 and 1e3 are refused although they are whole numbers.
  if (value.kind != Kind::number || value.text.find_first_of(".eE") != std::string_view::npos)
    return std::nullopt;
  std::int64_t number = 0;
  const char* end = value.text.data() + value.text.size();
  const auto [stop, error] = std::from_chars(value.text.data(), end, number);
  // Out-of-range numbers end here too: 9223372036854775808, one above the largest int64, gives
  // nullopt and is not clamped.
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace signin::json
