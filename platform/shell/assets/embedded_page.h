// Addresses of the embedded front-end files under the shell's private scheme.
#pragma once

#include <string>
#include <string_view>

namespace platform::shell {

// Scheme and host of the address at which the shell serves embedded files. Pages there are
// the application's own (local) pages.
inline constexpr std::string_view kEmbeddedScheme = "vemra-app";
inline constexpr std::string_view kEmbeddedHost = "localhost";

// The address of the embedded file at `path` ("index.html" or "/index.html"), such as
// "vemra-app://localhost/index.html". The path is a key of the asset store, not user input.
std::string embedded_page_url(std::string_view path);

}  // namespace platform::shell
