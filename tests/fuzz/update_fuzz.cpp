// The tolerant base64 decoder of installer chunks and the installer name cleaner, with
// any bytes. Needs src/main/base64_decode.cpp, src/main/installer_name.cpp and OpenSSL::Crypto.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/main/base64_decode.h"
#include "src/main/installer_name.h"
#include "tests/unit/src/main/test_base64.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (auto bytes = orvane::decode_base64(input)) {
    check(bytes->size() <= orvane::base64_decoded_capacity(size));
    check(bytes->size() <= size * 3 / 4);
    auto again = orvane::decode_base64(orvane::testing::encode_base64(
        std::string_view(reinterpret_cast<const char*>(bytes->data()),
                         bytes->size())));  // decoding is undone by encoding
    check(again && *again == *bytes);
  }

  const std::string name = orvane::clean_installer_name(input);
  check(name.size() <= size);
  check(name.empty() || (name.front() != '.' && name.back() != '.'));
  for (char c : name) {
    check((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '.' || c == '_');
  }
  check(orvane::clean_installer_name(name) == name);
  if (auto accepted = orvane::installer_name(input)) {
    check(*accepted == name && !name.empty() && name.size() <= orvane::kLongestInstallerName);
  }
  return 0;
}
