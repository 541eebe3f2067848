// A fresh Ed25519 key that signs streams as the publisher's release process does.
#pragma once

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "src/main/installer_signature.h"

namespace orvane::testing {

class TestSigningKey {
 public:
  TestSigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {
    if (!key_) throw std::runtime_error("no Ed25519 key");
    std::size_t size = public_key_.size();
    EVP_PKEY_get_raw_public_key(key_, public_key_.data(), &size);
  }
  ~TestSigningKey() { EVP_PKEY_free(key_); }
  TestSigningKey(const TestSigningKey&) = delete;
  TestSigningKey& operator=(const TestSigningKey&) = delete;

  const Ed25519PublicKey& public_key() const { return public_key_; }

  // The installer, the signature of its SHA-512 digest, "VMRASIG1".
  std::string signed_stream(const std::string& installer) const {
    unsigned char digest[SHA512_DIGEST_LENGTH];
    SHA512(reinterpret_cast<const unsigned char*>(installer.data()), installer.size(), digest);
    unsigned char signature[64];
    std::size_t size = sizeof signature;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(context, signature, &size, digest, sizeof digest);
    EVP_MD_CTX_free(context);
    return installer + std::string(reinterpret_cast<char*>(signature), size) + "VMRASIG1";
  }

 private:
  EVP_PKEY* key_;
  Ed25519PublicKey public_key_{};
};

}  // namespace orvane::testing
