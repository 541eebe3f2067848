// Domain to ASCII (UTS #46 ToASCII, non-transitional), as the host parser uses it.
#pragma once

#include <string>
#include <string_view>

namespace platform::url::detail {

// Appends the ASCII form of a UTF-8 domain to `out` and returns true, or returns false when
// the domain fails (out is then left with unspecified trailing bytes). The result still has to
// pass the caller's forbidden-code-point and empty checks. Safe to call from any thread.
bool domain_to_ascii(std::string_view domain, std::string& out);

}  // namespace platform::url::detail
