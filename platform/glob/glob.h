// Window-label globs: literal characters and `*`.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace platform::glob {

// A compiled glob. A label matches when the glob matches the whole label, byte for byte and
// case-sensitively; `*` matches any run of characters, the empty run and "/" included. Every
// other character, `?`, `[`, `]` and `\` among them, matches only itself: there are no
// single-character wildcards, classes or escapes.
struct Glob {
  std::string source;
  // The literal runs between the stars: one more than there are stars, possibly empty.
  std::vector<std::string> literals;
};

// Compiles a glob. Every text compiles; the error type keeps the table builders' error path the
// same as for URL patterns.
std::expected<Glob, std::string> compile_glob(std::string_view pattern);

// True when the glob matches the whole label.
bool glob_matches(const Glob& glob, std::string_view label);

}  // namespace platform::glob
