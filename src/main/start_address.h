// The address the panel starts from: the built-in one, or the first argument when it is an
// https address on the same host.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "config/build_settings.h"

namespace orvane {

// `items` is the whole command line, the program name first. Returns the first argument
// exactly as typed when it parses (WHATWG rules, no base) as an https URL whose host equals
// the host of `builtin`; otherwise a copy of `builtin`. Later arguments are ignored; an
// argument that is not valid UTF-8 is not an address.
std::string choose_start_address(std::span<const std::string> items,
                                 std::string_view builtin = build_settings::builtin_start_address);

}  // namespace orvane
