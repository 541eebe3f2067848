#include "platform/shell/bridge/invoke_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform::shell {
namespace {

std::string make_key() {
  std::array<std::uint8_t, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("fatal: getrandom for the invoke key");
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  key.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    key.push_back(kHex[b >> 4]);
    key.push_back(kHex[b & 0xf]);
  }
  return key;
}

}  // namespace

const std::string& invoke_key() {
  static const std::string key = make_key();
  return key;
}

bool invoke_key_matches(std::string_view candidate) {
  const std::string& key = invoke_key();
  if (candidate.size() != key.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    diff |= static_cast<unsigned char>(candidate[i] ^ key[i]);
  }
  return diff == 0;
}

}  // namespace platform::shell
