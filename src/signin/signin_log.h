// Sign-in log lines on standard error.
#pragma once

#include <string_view>

namespace orvane {

// Writes "[vemra-signin] " + `text` and a line feed to standard error as one write.
void log_signin(std::string_view text);

}  // namespace orvane
