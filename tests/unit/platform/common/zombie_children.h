// Counts the children of this process that have ended but were not reaped.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::common::testing {

inline int zombie_children() {
  int zombies = 0;
  const std::string self = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    std::string parent;
    std::istringstream rest(line.substr(close + 2));
    rest >> state >> parent;
    if (state == 'Z' && parent == self) ++zombies;
  }
  return zombies;
}

}  // namespace platform::common::testing
