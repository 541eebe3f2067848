#include "src/main/update_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/common/system_error.h"
#include "platform/shell/command_args.h"
#include "platform/url/utf8.h"
#include "src/main/base64_decode.h"
#include "src/main/delayed_exit.h"
#include "src/main/installer_name.h"
#include "src/main/installer_start.h"
#include "src/main/update_public_key.h"

namespace orvane {
namespace {

namespace shell = platform::shell;
using platform::common::system_error_text;
using shell::InvokeRequest;

std::string path_as_text(const std::string& path) {
  return platform::url::detail::replace_invalid_utf8(path);
}

// The slot as the managed-state argument `slot`.
shell::ArgResult<std::shared_ptr<UpdateSlot>> read_slot(const InvokeRequest& request) {
  return shell::read_managed_state<UpdateSlot>(request.app.state(), "slot", request.command);
}

std::string file_name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

std::expected<std::string, std::string> begin_update(UpdateSlot& slot, std::string_view filename,
                                                     std::uint64_t total) {
  auto name = installer_name(filename);
  if (!name) return std::unexpected(name.error());
  const std::filesystem::path dir_path = download_dir_path();
  auto dir = open_download_dir(dir_path, DirCreation::create);
  if (!dir) return std::unexpected(dir.error());
  if (auto created = create_empty_file(dir->get(), *name); !created)
    return std::unexpected(created.error());
  std::string path = (dir_path / *name).string();

  auto locked = lock_update_slot(slot);
  if (!locked) return std::unexpected(locked.error());
  (*locked)->path = path;
  (*locked)->total = total;
  (*locked)->received = 0;
  (*locked)->cut_trailer.clear();
  return path;
}

std::expected<UpdateProgress, std::string> append_update_chunk(UpdateSlot& slot,
                                                               std::string_view data) {
  const auto bytes = decode_base64(data);
  if (!bytes) return std::unexpected(kBadBase64);

  auto locked = lock_update_slot(slot);
  if (!locked) return std::unexpected(locked.error());
  UpdateSlot& record = **locked;
  if (record.path.empty()) return std::unexpected(kNoDownloadInProgress);
  auto dir =
      open_download_dir(std::filesystem::path(record.path).parent_path(), DirCreation::existing);
  if (!dir) return std::unexpected(dir.error());
  if (auto appended = append_to_file(dir->get(), file_name_of(record.path), *bytes); !appended)
    return std::unexpected(appended.error());
  record.received += bytes->size();
  return UpdateProgress{.received = record.received,
                        .total = record.total,
                        .percent = update_percent(record.received, record.total)};
}

std::expected<CheckedInstaller, std::string> check_update(
    UpdateSlot& slot, const std::optional<Ed25519PublicKey>& key) {
  std::string path, cut_trailer;
  std::uint64_t total = 0, received = 0;
  {
    auto locked = lock_update_slot(slot);
    if (!locked) return std::unexpected(locked.error());
    if ((*locked)->path.empty()) return std::unexpected(kNoDownloadInProgress);
    path = (*locked)->path;
    total = (*locked)->total;
    received = (*locked)->received;
    cut_trailer = (*locked)->cut_trailer;
  }

  auto dir = open_download_dir(std::filesystem::path(path).parent_path(), DirCreation::existing);
  if (!dir) {
    if (dir.error() == kUnsafeDownloadDirectory) return std::unexpected(dir.error());
    return std::unexpected(kIncompleteDownload);
  }
  auto file = open_existing_file(dir->get(), file_name_of(path));
  if (!file) return std::unexpected(kIncompleteDownload);
  struct stat st{};
  if (::fstat(file->get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
    return std::unexpected(kIncompleteDownload);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // A second install of the same download finds the trailer already cut off.
  const bool cut_before =
      cut_trailer.size() == kSignatureTrailerSize && size + kSignatureTrailerSize == received;
  if (size != received && !cut_before) return std::unexpected(kIncompleteDownload);
  if (total != 0 && total != received) return std::unexpected(kSizeMismatch);
  if (!key) return std::unexpected(kInstallerFailedVerification);

  SignatureTrailer trailer{};
  if (cut_before) {
    std::copy(cut_trailer.begin(), cut_trailer.end(), trailer.begin());
  } else if (const auto read = read_signature_trailer(file->get(), received)) {
    trailer = *read;
  } else {
    return std::unexpected(kInstallerFailedVerification);
  }
  const std::uint64_t installer_size = received - kSignatureTrailerSize;
  if (!verify_installer(file->get(), installer_size, trailer, *key))
    return std::unexpected(kInstallerFailedVerification);
  if (!cut_before) {
    {
      auto locked = lock_update_slot(slot);
      if (!locked) return std::unexpected(locked.error());
      if ((*locked)->path == path && (*locked)->received == received)
        (*locked)->cut_trailer.assign(trailer.begin(), trailer.end());
    }
    if (::ftruncate(file->get(), static_cast<off_t>(installer_size)) != 0)
      return std::unexpected(system_error_text(errno));
  }
  return CheckedInstaller{std::move(*file), std::move(path)};
}

void vemra_update_begin_command(InvokeRequest& request) {
  auto slot = read_slot(request);
  if (!slot) return request.responder.reject(slot.error());
  auto filename = shell::read_string_arg(request.command, request.payload, "filename");
  if (!filename) return request.responder.reject(filename.error());
  auto total = shell::read_optional_u64_arg(request.command, request.payload, "total");
  if (!total) return request.responder.reject(total.error());
  auto path = begin_update(**slot, *filename, total->value_or(0));
  if (!path) return request.responder.reject(path.error());
  request.responder.resolve(path_as_text(*path));
}

void vemra_update_chunk_command(InvokeRequest& request) {
  const shell::AppHandle app = request.app;
  auto slot = read_slot(request);
  if (!slot) return request.responder.reject(slot.error());
  auto data = shell::read_string_arg(request.command, request.payload, "data");
  if (!data) return request.responder.reject(data.error());
  auto progress = append_update_chunk(**slot, *data);
  if (!progress) return request.responder.reject(progress.error());
  (void)emit_update_progress(app, *progress);
  request.responder.resolve(progress->received);
}

void vemra_update_install_command(InvokeRequest& request) {
  const shell::AppHandle app = request.app;
  auto slot = read_slot(request);
  if (!slot) return request.responder.reject(slot.error());
  auto installer = check_update(**slot, parse_public_key_hex(update_public_key_hex()));
  if (!installer) return request.responder.reject(installer.error());
  const std::string path = installer->path;
  if (auto started = start_installer(std::move(installer->file), path); !started)
    return request.responder.reject(started.error());
  start_delayed_exit(app);
  request.responder.resolve(path_as_text(path));
}

}  // namespace orvane
