// Path texts by Posix rules, as the path module answers them. Nothing here touches the
// file system.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::shell::bridge {

bool is_absolute_path(std::string_view path);

// Resolves "." and "..", folds repeated "/", keeps one trailing "/". "" gives "."; ".."
// above the root of an absolute path stays at the root, above a relative path it is kept.
std::string normalize_path(std::string_view path);

// The non-empty parts joined by "/" and normalised; no parts (or only empty ones) give ".".
std::string join_paths(std::span<const std::string> parts);

// The parts taken from the right until one is absolute, in front of them `cwd` (absolute),
// normalised without a trailing "/".
std::string resolve_paths(std::span<const std::string> parts, std::string_view cwd);

// The path without its last part (trailing "/" ignored): "." when it has no "/", "/" when
// only the root is left.
std::string path_dirname(std::string_view path);

// The last part, trailing "/" ignored, without `suffix` when it ends with it and is longer;
// none when the path has no last part ("", "/").
std::optional<std::string> path_basename(std::string_view path, std::string_view suffix = {});

// The last part's text from its last "." on (".html"), "" when it has none or the only "."
// starts the part (".bashrc", ".."); none when the path has no last part.
std::optional<std::string> path_extname(std::string_view path);

}  // namespace platform::shell::bridge
