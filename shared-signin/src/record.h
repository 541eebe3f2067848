// The sign-in record shared by the maker's desktop applications on one machine and user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace signin {

// Stored as JSON text in the secret store; the member order is fixed.
struct SharedRecord {
  std::uint8_t v = 1;
  std::string user_id;
  std::string refresh_token;
  std::int64_t updated_at = 0;  // wall-clock milliseconds; 0 when the stored text has none

  // A version-1 record stamped with now_millis, or nothing when the texts fail the checks.
  static std::optional<SharedRecord> create(std::string_view user_id,
                                            std::string_view refresh_token);

  // Compact JSON with the members v, user_id, refresh_token, updated_at in that order.
  std::string to_json() const;

  // Reads the object or the array form strictly; nothing on any failure, checks included.
  static std::optional<SharedRecord> from_json(std::string_view text);
};

// The three record checks: version 1, user id and refresh token of the allowed sizes and bytes.
bool record_valid(const SharedRecord& record);

bool user_id_ok(std::string_view user_id);
bool refresh_token_ok(std::string_view refresh_token);

// True when every byte is a letter, a digit or one of + - . / = _ ~ (any length).
bool token_charset_ok(std::string_view text);

// Wall clock in whole milliseconds since the Unix epoch; 0 before the epoch.
std::int64_t now_millis();

}  // namespace signin
