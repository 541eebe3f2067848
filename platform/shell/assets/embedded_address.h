// Which addresses of the private embedded-file scheme the shell answers.
#pragma once

#include <string_view>

namespace platform::shell {

// Origin of the embedded files; their responses allow only this origin to read them.
inline constexpr std::string_view kEmbeddedFileOrigin = "vemra-app://localhost";

// Whether the shell serves an embedded file for this request address: scheme "vemra-app"
// and host "localhost", the pages that the permission check counts as local. Any other
// host, and an address that does not parse, gets "404 Not Found".
bool is_embedded_file_address(std::string_view address);

}  // namespace platform::shell
