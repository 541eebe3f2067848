#include "shared-signin/src/record.h"

#include <time.h>

#include <cstddef>
#include <utility>

#include "shared-signin/src/json_text.h"

namespace signin {
namespace {

bool is_ascii_alnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool user_id_charset_ok(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!is_ascii_alnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0x0F];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

enum class Field { v, user_id, refresh_token, updated_at, none };

Field field_named(const std::optional<std::string>& name) {
  if (!name) return Field::none;
  if (*name == "v") return Field::v;
  if (*name == "user_id") return Field::user_id;
  if (*name == "refresh_token") return Field::refresh_token;
  if (*name == "updated_at") return Field::updated_at;
  return Field::none;
}

// Fills one field from its value; false when the value has another type or is out of range.
bool read_field(SharedRecord& record, Field field, const json::Value& value) {
  switch (field) {
    case Field::v: {
      const auto v = json::integer_value(value);
      if (!v || *v < 0 || *v > 255) return false;
      record.v = static_cast<std::uint8_t>(*v);
      return true;
    }
    case Field::user_id:
    case Field::refresh_token: {
      auto text = json::decode_string(value);
      if (!text) return false;
      (field == Field::user_id ? record.user_id : record.refresh_token) = std::move(*text);
      return true;
    }
    case Field::updated_at: {
      const auto at = json::integer_value(value);
      if (!at) return false;
      record.updated_at = *at;
      return true;
    }
    case Field::none:
      break;
  }
  return false;
}

// The record of the object or array form, before the record checks. Members with other names
// are skipped whatever their (well-formed) value.
std::optional<SharedRecord> read_record(const json::Value& top) {
  SharedRecord record{.v = 0};
  bool seen[4] = {false, false, false, false};
  if (top.kind == json::Kind::object) {
    const bool read = json::for_each_member(
        top, [&](const std::optional<std::string>& name, const json::Value& value) {
          const Field field = field_named(name);
          if (field == Field::none) return true;
          bool& was_seen = seen[static_cast<std::size_t>(field)];
          if (was_seen) return false;
          was_seen = true;
          return read_field(record, field, value);
        });
    if (!read || !seen[0] || !seen[1] || !seen[2]) return std::nullopt;
    return record;
  }
  if (top.kind == json::Kind::array) {
    std::size_t count = 0;
    const bool read = json::for_each_element(top, [&](const json::Value& value) {
      const std::size_t index = count++;
      return index < 4 && read_field(record, static_cast<Field>(index), value);
    });
    if (!read || count < 3) return std::nullopt;
    return record;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SharedRecord> SharedRecord::create(std::string_view user_id,
                                                 std::string_view refresh_token) {
  if (!user_id_ok(user_id) || !refresh_token_ok(refresh_token)) return std::nullopt;
  return SharedRecord{.v = 1,
                      .user_id = std::string(user_id),
                      .refresh_token = std::string(refresh_token),
                      .updated_at = now_millis()};
}

std::string SharedRecord::to_json() const {
  std::string out;
  out.reserve(128);
  out += "{\"v\":";
  out += std::to_string(static_cast<unsigned>(v));
  out += ",\"user_id\":";
  append_json_string(out, user_id);
  out += ",\"refresh_token\":";
  append_json_string(out, refresh_token);
  out += ",\"updated_at\":";
  out += std::to_string(updated_at);
  out += '}';
  return out;
}

std::optional<SharedRecord> SharedRecord::from_json(std::string_view text) {
  const auto top = json::read_document(text);
  if (!top) return std::nullopt;
  auto record = read_record(*top);
  if (!record || !record_valid(*record)) return std::nullopt;
  return record;
}

bool user_id_ok(std::string_view user_id) {
  return !user_id.empty() && user_id.size() <= 64 && user_id_charset_ok(user_id);
}

bool refresh_token_ok(std::string_view refresh_token) {
  return refresh_token.size() >= 16 && refresh_token.size() <= 4096 &&
         token_charset_ok(refresh_token);
}

bool record_valid(const SharedRecord& record) {
  return record.v == 1 && user_id_ok(record.user_id) && refresh_token_ok(record.refresh_token);
}

bool token_charset_ok(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '+':
      case '-':
      case '.':
      case '/':
      case '=':
      case '_':
      case '~':
        continue;
      default:
        if (!is_ascii_alnum(c)) return false;
    }
  }
  return true;
}

std::int64_t now_millis() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec < 0) return 0;
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace signin
