#include "shared-signin/src/signin_dir.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/common/unicode_text.h"

namespace signin {
namespace {

constexpr std::uint32_t kHashStart = 0x84222325;
constexpr std::uint32_t kHashMultiplier = 0x1b3;

// The variable's value, or empty when it is unset.
std::string_view env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

std::filesystem::path base_dir() {
  if (const auto runtime = env("XDG_RUNTIME_DIR"); !runtime.empty()) return runtime;
  // An empty TMPDIR would give a path relative to the working directory; treat it as unset.
  if (const auto tmp = env("TMPDIR"); !tmp.empty()) return tmp;
  return "/tmp";
}

}  // namespace

std::uint32_t home_hash(std::string_view bytes) {
  std::uint32_t h = kHashStart;
  for (const char ch : bytes) {
    h ^= static_cast<unsigned char>(ch);
    h *= kHashMultiplier;
  }
  return h;
}

std::filesystem::path signin_dir() {
  if (const auto chosen = env("VEMRA_SIGNIN_DIR"); !chosen.empty()) return chosen;
  const auto home = env("HOME");
  const std::uint32_t hash =
      home_hash(platform::common::is_valid_utf8(home) ? home : std::string_view());
  char name[32];
  std::snprintf(name, sizeof name, "vemra-signin-%08x", static_cast<unsigned>(hash));
  return base_dir() / name;
}

}  // namespace signin
