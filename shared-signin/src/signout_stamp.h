// "signed-out-at" in the sign-in directory: when the shared sign-in was last ended everywhere,
// in wall-clock milliseconds, as decimal text and a line feed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace signin {

// The stored stamp; 0 when the file is missing, unreadable, not UTF-8 or malformed, or when the
// directory is not a private directory of this user.
std::int64_t read_signed_out_at(const std::filesystem::path& dir);

// Writes the larger of now and the stored stamp + 1. Every failure is ignored.
void write_signed_out_at(const std::filesystem::path& dir);

// The stamp in a file's text: optional sign and ASCII digits between Unicode white space, in the
// signed 64-bit range.
std::optional<std::int64_t> parse_signed_out_at(std::string_view text);

}  // namespace signin
