// The publisher's signature on a downloaded installer.
//
// A signed stream is the installer followed by a 72-byte trailer: the 64-byte Ed25519
// signature of the SHA-512 digest of the installer bytes, then the 8 bytes "VMRASIG1".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

using Ed25519PublicKey = std::array<std::uint8_t, 32>;

inline constexpr std::string_view kSignatureMagic = "VMRASIG1";
inline constexpr std::size_t kSignatureSize = 64;
inline constexpr std::size_t kSignatureTrailerSize = kSignatureSize + kSignatureMagic.size();
inline constexpr const char* kInstallerFailedVerification = "installer failed verification";

// The raw key from 64 hex digits; none for anything else, the empty text included.
std::optional<Ed25519PublicKey> parse_public_key_hex(std::string_view hex);

using SignatureTrailer = std::array<std::uint8_t, kSignatureTrailerSize>;

// The last kSignatureTrailerSize bytes of the first `size` bytes of `fd`; none when the file
// is shorter or cannot be read.
std::optional<SignatureTrailer> read_signature_trailer(int fd, std::uint64_t size);

// Whether `trailer` ends in the magic and its signature, checked with `key`, covers the first
// `installer_size` bytes of `fd` (read once, in pieces).
bool verify_installer(int fd, std::uint64_t installer_size, const SignatureTrailer& trailer,
                      const Ed25519PublicKey& key);

// Reads the first `size` bytes of the open file `fd` once, in pieces, and answers whether
// they are a signed stream whose signature `key` verifies. The file is not changed.
bool verify_signed_stream(int fd, std::uint64_t size, const Ed25519PublicKey& key);

}  // namespace orvane
