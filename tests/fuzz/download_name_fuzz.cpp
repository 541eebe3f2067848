// Download names from any suggested name: never empty, one plain component (no "/", no
// leading dot, no control characters), and the numbered forms keep those properties.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/shell/downloads/download_name.h"

namespace {

void check_plain(const std::string& name) {
  if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) std::abort();
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) std::abort();
  }
  for (std::string_view control : {"\xc2\x85", "\xe2\x80\xae", "\xe2\x81\xa6"})
    if (name.find(control) != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view suggested(reinterpret_cast<const char*>(data), size);
  const std::string name = platform::shell::safe_download_name(suggested);
  check_plain(name);
  check_plain(platform::shell::numbered_download_name(name, 7));
  return 0;
}
