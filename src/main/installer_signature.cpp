#include "src/main/installer_signature.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace orvane {
namespace {

constexpr std::size_t kReadPiece = 1 << 20;

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX, EVP_MD_CTX_free>>;
using PublicKey = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads exactly `size` bytes at `offset`.
bool read_at(int fd, std::uint8_t* out, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

// SHA-512 of the first `size` bytes.
std::optional<std::array<std::uint8_t, 64>> sha512_of(int fd, std::uint64_t size) {
  DigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1) return std::nullopt;
  ::posix_fadvise(fd, 0, static_cast<off_t>(size), POSIX_FADV_SEQUENTIAL);
  std::vector<std::uint8_t> piece(kReadPiece);
  for (std::uint64_t offset = 0; offset < size;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, size - offset));
    if (!read_at(fd, piece.data(), want, offset)) return std::nullopt;
    if (EVP_DigestUpdate(context.get(), piece.data(), want) != 1) return std::nullopt;
    offset += want;
  }
  std::array<std::uint8_t, 64> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
    return std::nullopt;
  return digest;
}

}  // namespace

std::optional<Ed25519PublicKey> parse_public_key_hex(std::string_view hex) {
  Ed25519PublicKey key{};
  if (hex.size() != key.size() * 2) return std::nullopt;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int high = hex_value(hex[2 * i]);
    const int low = hex_value(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return key;
}

std::optional<SignatureTrailer> read_signature_trailer(int fd, std::uint64_t size) {
  if (size < kSignatureTrailerSize) return std::nullopt;
  SignatureTrailer trailer{};
  if (!read_at(fd, trailer.data(), trailer.size(), size - kSignatureTrailerSize))
    return std::nullopt;
  return trailer;
}

bool verify_installer(int fd, std::uint64_t installer_size, const SignatureTrailer& trailer,
                      const Ed25519PublicKey& key) {
  if (std::memcmp(trailer.data() + kSignatureSize, kSignatureMagic.data(),
                  kSignatureMagic.size()) != 0)
    return false;

  const auto digest = sha512_of(fd, installer_size);
  if (!digest) return false;
  PublicKey public_key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  DigestContext context(EVP_MD_CTX_new());
  if (!public_key || !context) return false;
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1)
    return false;
  return EVP_DigestVerify(context.get(), trailer.data(), kSignatureSize, digest->data(),
                          digest->size()) == 1;
}

bool verify_signed_stream(int fd, std::uint64_t size, const Ed25519PublicKey& key) {
  const auto trailer = read_signature_trailer(fd, size);
  return trailer && verify_installer(fd, size - kSignatureTrailerSize, *trailer, key);
}

}  // namespace orvane
