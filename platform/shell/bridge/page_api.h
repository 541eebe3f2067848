// The page API script: defines window.__VEMRA_SHELL__ in the top frame of a page.
#pragma once

#include <string>

namespace platform::shell {

// The script's text with this process's invoke key in it; the same text on every call.
// It belongs in the top frame only, injected at document start.
const std::string& page_api_script();

}  // namespace platform::shell
