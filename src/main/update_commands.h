// The installer update commands: vemra_update_begin, vemra_update_chunk and
// vemra_update_install.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shell/invoke.h"
#include "src/main/download_dir.h"
#include "src/main/installer_signature.h"
#include "src/main/update_progress.h"
#include "src/main/update_slot.h"

namespace orvane {

inline constexpr const char* kBadBase64 = "bad base64";
inline constexpr const char* kNoDownloadInProgress = "no download in progress";
inline constexpr const char* kIncompleteDownload = "incomplete download";
inline constexpr const char* kSizeMismatch = "size mismatch";

// Starts a new download of `filename` (cleaned) expecting `total` bytes (0: not stated) and
// answers the path of its empty file.
std::expected<std::string, std::string> begin_update(UpdateSlot& slot, std::string_view filename,
                                                     std::uint64_t total);

// Decodes `data` and appends it to the download; answers the progress after it.
std::expected<UpdateProgress, std::string> append_update_chunk(UpdateSlot& slot,
                                                               std::string_view data);

struct CheckedInstaller {
  UniqueFd file;  // open for reading and writing
  std::string path;
};

// Checks the finished download: its size against the record, then its signature by `key`
// (none: nothing passes). Only a stream that passes loses its signature trailer, leaving the
// bare installer, and is answered still open.
std::expected<CheckedInstaller, std::string> check_update(
    UpdateSlot& slot, const std::optional<Ed25519PublicKey>& key);

// Page command bodies (inline on the main thread).
void vemra_update_begin_command(platform::shell::InvokeRequest& request);
void vemra_update_chunk_command(platform::shell::InvokeRequest& request);
void vemra_update_install_command(platform::shell::InvokeRequest& request);

}  // namespace orvane
