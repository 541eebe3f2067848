#include "platform/shell/bridge/posix_path.h"

#include <vector>

namespace platform::shell::bridge {
namespace {

// The parts of `path` with "." and ".." resolved; ".." that climbs above the start is kept
// when `keep_above_start`, else dropped.
std::vector<std::string_view> resolved_parts(std::string_view path, bool keep_above_start) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (keep_above_start) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

std::string joined(const std::vector<std::string_view>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

std::string_view without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// The last part of `path`; empty for "" and "/".
std::string_view last_part(std::string_view path) {
  path = without_trailing_slashes(path);
  if (path == "/") return {};
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_absolute_path(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize_path(std::string_view path) {
  if (path.empty()) return ".";
  bool absolute = is_absolute_path(path);
  bool trailing = path.back() == '/';
  std::string body = joined(resolved_parts(path, !absolute));
  if (body.empty() && !absolute) body = ".";
  if (!body.empty() && trailing) body += '/';
  return absolute ? "/" + body : body;
}

std::string join_paths(std::span<const std::string> parts) {
  std::string all;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!all.empty()) all += '/';
    all += part;
  }
  return normalize_path(all);
}

std::string resolve_paths(std::span<const std::string> parts, std::string_view cwd) {
  // From the last absolute part on; the current directory in front when there is none.
  std::size_t first = 0;
  for (std::size_t i = parts.size(); i > 0; --i) {
    if (is_absolute_path(parts[i - 1])) {
      first = i - 1;
      break;
    }
  }
  std::string all;
  if (first == 0 && (parts.empty() || !is_absolute_path(parts[0]))) all = cwd;
  for (std::size_t i = first; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;
    if (!all.empty()) all += '/';
    all += parts[i];
  }
  return "/" + joined(resolved_parts(all, false));
}

std::string path_dirname(std::string_view path) {
  path = without_trailing_slashes(path);
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  std::string_view dir = path.substr(0, slash);
  while (!dir.empty() && dir.back() == '/') dir.remove_suffix(1);
  return dir.empty() ? "/" : std::string(dir);
}

std::optional<std::string> path_basename(std::string_view path, std::string_view suffix) {
  std::string_view name = last_part(path);
  if (name.empty()) return std::nullopt;
  if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) {
    name.remove_suffix(suffix.size());
  }
  return std::string(name);
}

std::optional<std::string> path_extname(std::string_view path) {
  std::string_view name = last_part(path);
  if (name.empty()) return std::nullopt;
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return std::string();
  return std::string(name.substr(dot));
}

}  // namespace platform::shell::bridge
