// The shared sign-in's part in start-up: the address the main window opens first.
#pragma once

#include <string>

namespace orvane {

// Runs on the main thread before the main window exists. With the shared sign-in switched
// off it logs "start: off"; either way it returns a copy of `start_address` for now.
std::string startup_signin(const std::string& start_address);

}  // namespace orvane
