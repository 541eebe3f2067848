#include "src/main/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvane {

void fatal(std::string_view message) {
  std::string line(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::exit(kFatalExitStatus);
}

}  // namespace orvane
