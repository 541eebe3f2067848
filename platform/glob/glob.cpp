#include "platform/glob/glob.h"

namespace platform::glob {

std::expected<Glob, std::string> compile_glob(std::string_view pattern) {
  Glob glob;
  glob.source = std::string(pattern);
  std::size_t begin = 0;
  while (true) {
    const std::size_t star = pattern.find('*', begin);
    glob.literals.emplace_back(pattern.substr(begin, star - begin));
    if (star == std::string_view::npos) break;
    begin = star + 1;
  }
  return glob;
}

bool glob_matches(const Glob& glob, std::string_view label) {
  const std::vector<std::string>& literals = glob.literals;
  if (literals.size() == 1) return label == literals.front();
  // The first literal is a prefix and the last a suffix that does not overlap it.
  const std::string& first = literals.front();
  const std::string& last = literals.back();
  if (label.size() < first.size() + last.size() || !label.starts_with(first) ||
      !label.ends_with(last)) {
    return false;
  }
  // With only stars between them, taking each middle literal at its leftmost place is enough.
  std::string_view rest = label.substr(first.size(), label.size() - first.size() - last.size());
  for (std::size_t i = 1; i + 1 < literals.size(); ++i) {
    const std::size_t at = rest.find(literals[i]);
    if (at == std::string_view::npos) return false;
    rest.remove_prefix(at + literals[i].size());
  }
  return true;
}

}  // namespace platform::glob
