// Strict JSON (RFC 8259) read by its syntax alone, without building a tree: any well-formed
// value is accepted and can be walked, whatever it holds (unpaired surrogate escapes, numbers
// beyond any machine range, any depth). Only the parts a caller asks for are decoded.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace signin::json {

enum class Kind { object, array, string, number, literal };

// One well-formed value: its kind and its exact text.
struct Value {
  Kind kind;
  std::string_view text;
};

// The one value of a text that is well-formed UTF-8 holding one JSON value with only space,
// tab, line feed and carriage return around it; nothing otherwise (a NUL byte included).
std::optional<Value> read_document(std::string_view text);

// Visits the members of an object in order, with the member's name decoded (nothing when the
// name holds an unpaired surrogate escape). Stops when `visit` gives false, and then gives false.
bool for_each_member(
    const Value& object,
    const std::function<bool(const std::optional<std::string>& name, const Value& value)>& visit);

// Visits the elements of an array in order; stops when `visit` gives false, and then gives false.
bool for_each_element(const Value& array, const std::function<bool(const Value& value)>& visit);

// The last member of an object with this name; nothing for another kind of value.
std::optional<Value> member(const Value& object, std::string_view name);

// A string's text with its escapes decoded, in UTF-8; nothing for another kind of value or for
// a string holding an unpaired surrogate escape, which has no UTF-8 form.
std::optional<std::string> decode_string(const Value& value);

// A number written as an integer (no fraction, no exponent) in the signed 64-bit range.
std::optional<std::int64_t> integer_value(const Value& value);

}  // namespace signin::json
