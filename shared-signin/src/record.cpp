#include "shared-signin/src/record.h"

#include <time.h>

#include <cstddef>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace signin {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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

// SAX reader of the record. Depth 1 is the top-level object or array; values deeper than
// that belong to unknown members and are skipped. Returning false stops the parse.
class RecordReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return scalar_fails(); }
  bool boolean(bool) override { return scalar_fails(); }
  bool binary(binary_t&) override { return scalar_fails(); }
  bool number_float(number_float_t, const string_t&) override { return scalar_fails(); }

  bool number_integer(number_integer_t value) override {
    if (skipping()) return true;
    // Only negative values (and -0) come here.
    switch (take_field()) {
      case Field::v:
        if (value < 0 || value > 255) return false;
        record_.v = static_cast<std::uint8_t>(value);
        return true;
      case Field::updated_at:
        record_.updated_at = value;
        return true;
      default:
        return false;
    }
  }

  bool number_unsigned(number_unsigned_t value) override {
    if (skipping()) return true;
    switch (take_field()) {
      case Field::v:
        if (value > 255) return false;
        record_.v = static_cast<std::uint8_t>(value);
        return true;
      case Field::updated_at:
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
          return false;
        record_.updated_at = static_cast<std::int64_t>(value);
        return true;
      default:
        return false;
    }
  }

  bool string(string_t& value) override {
    if (skipping()) return true;
    switch (take_field()) {
      case Field::user_id:
        record_.user_id = std::move(value);
        return true;
      case Field::refresh_token:
        record_.refresh_token = std::move(value);
        return true;
      default:
        return false;
    }
  }

  bool start_object(std::size_t) override { return open(Shape::object); }
  bool start_array(std::size_t) override { return open(Shape::array); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    if (depth_ != 1) return true;
    pending_ = field_named(name);
    if (pending_ == Field::none) return true;
    auto& seen = seen_[static_cast<std::size_t>(pending_)];
    if (seen) return false;
    seen = true;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  // The record once the whole text has been read, before the record checks.
  std::optional<SharedRecord> result() const {
    if (!complete_) return std::nullopt;
    if (top_ == Shape::array) {
      if (elements_ < 3) return std::nullopt;
    } else if (!seen_[0] || !seen_[1] || !seen_[2]) {
      return std::nullopt;
    }
    return record_;
  }

 private:
  enum class Shape { none, object, array };

  static Field field_named(const std::string& name) {
    if (name == "v") return Field::v;
    if (name == "user_id") return Field::user_id;
    if (name == "refresh_token") return Field::refresh_token;
    if (name == "updated_at") return Field::updated_at;
    return Field::none;
  }

  // Inside an unknown member's value, or an unknown member's scalar value at depth 1.
  bool skipping() const {
    if (depth_ > 1) return true;
    return depth_ == 1 && top_ == Shape::object && pending_ == Field::none;
  }

  // The field the value at depth 1 fills: the pending member, or the next array element.
  Field take_field() {
    if (top_ == Shape::none) return Field::none;
    if (top_ == Shape::object) return std::exchange(pending_, Field::none);
    const std::size_t index = elements_++;
    return index < 4 ? static_cast<Field>(index) : Field::none;
  }

  bool scalar_fails() {
    if (skipping()) return true;
    take_field();
    return false;
  }

  bool open(Shape shape) {
    if (depth_ == 0) {
      top_ = shape;
      depth_ = 1;
      return true;
    }
    // A container at depth 1 is a value: fine only for an unknown member.
    if (!skipping()) return false;
    ++depth_;
    return true;
  }

  bool close() {
    --depth_;
    if (depth_ == 1 && top_ == Shape::object) pending_ = Field::none;
    if (depth_ == 0) complete_ = true;
    return true;
  }

  SharedRecord record_{.v = 0};
  Shape top_ = Shape::none;
  std::size_t depth_ = 0;
  std::size_t elements_ = 0;
  Field pending_ = Field::none;
  bool seen_[4] = {false, false, false, false};
  bool complete_ = false;
};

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
  // The JSON reader would skip a byte order mark; the format has none.
  if (text.starts_with(kUtf8Bom)) return std::nullopt;
  RecordReader reader;
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
  auto record = reader.result();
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
