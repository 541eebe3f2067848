// The directory that installer downloads are written to, and its files.
//
// It lies in the temporary directory, shared ground on a multi-user machine, so it is made
// private (0700) and an existing one is used only when it is a real directory of this user
// that nobody else may write to. Files in it are opened relative to the directory handle,
// never through a symbolic link.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/common/unique_fd.h"

namespace orvane {

using platform::common::UniqueFd;

inline constexpr const char* kUnsafeDownloadDirectory = "unsafe download directory";

// "vemra-update" in TMPDIR, or in /tmp when TMPDIR is unset or empty.
std::filesystem::path download_dir_path();

enum class DirCreation { create, existing };

// Opens `dir`, first creating it (0700; missing parents 0777 before the file-creation mask)
// when asked to. Answers kUnsafeDownloadDirectory for a symbolic link, a non-directory, or a
// directory of another user or writable by group or others; other failures answer the
// system's error text.
std::expected<UniqueFd, std::string> open_download_dir(const std::filesystem::path& dir,
                                                       DirCreation creation);

// Creates `name` in the directory empty (truncating an existing file) and closes it.
std::expected<void, std::string> create_empty_file(int dir, const std::string& name);

// Appends all of `bytes` to the existing file `name`, with one open, write and close.
std::expected<void, std::string> append_to_file(int dir, const std::string& name,
                                                std::span<const std::uint8_t> bytes);

// Opens the existing file `name` for reading and writing.
std::expected<UniqueFd, std::string> open_existing_file(int dir, const std::string& name);

}  // namespace orvane
