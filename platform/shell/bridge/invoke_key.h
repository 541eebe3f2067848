// The per-process invoke key that only the injected page API script knows.
#pragma once

#include <string>
#include <string_view>

namespace platform::shell {

// 32 random bytes from getrandom, as 64 lower-case hex digits; made once per process on
// first use. Aborts when the system gives no randomness (no safe key exists without it).
const std::string& invoke_key();

// Compares in time independent of where the texts differ.
bool invoke_key_matches(std::string_view candidate);

}  // namespace platform::shell
