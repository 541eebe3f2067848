// Text written into an initialisation script as a double-quoted JavaScript string literal.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// `text` (UTF-8) between double quotes, escaped so that the page reads back the same text:
// backslash, double quote, NUL, tab, CR and LF as \\ \" \0 \t \r \n; combining marks (Mn, Me)
// and characters that do not print (controls, format and private-use characters,
// unassigned code points, line and paragraph separators, every space but U+0020) as \u{hex}.
// Everything else, the apostrophe included, is written as it is. Bytes that are not UTF-8
// are written as \u{fffd}.
std::string script_literal(std::string_view text);

}  // namespace orvane
