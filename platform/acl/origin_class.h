// Whether a calling page is served by the shell itself (local) or comes from the web (remote).
#pragma once

#include <string_view>

#include "platform/url/url.h"

namespace platform::acl {

enum class OriginClass { local, remote };

// Scheme and host of the embedded front-end files: vemra-app://localhost/index.html.
inline constexpr std::string_view kEmbeddedFileScheme = "vemra-app";
inline constexpr std::string_view kEmbeddedFileHost = "localhost";

// Local when the page address is on the embedded-file scheme and host; remote otherwise.
OriginClass classify_origin(const url::Url& page_address);

}  // namespace platform::acl
