// Standard base64 with padding, by OpenSSL, for feeding the shell's own decoder.
#pragma once

#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace orvane::testing {

inline std::string encode_base64(std::string_view bytes) {
  std::string text(bytes.size() / 3 * 4 + 4, '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(size));
  return text;
}

}  // namespace orvane::testing
