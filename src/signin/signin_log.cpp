/*
 * Joins prefix, text and line feed first, so that another thread's line cannot fall between them.
 */
#include "src/signin/signin_log.h"

#include <cstdio>
#include <string>

namespace orvane {

void log_signin(std::string_view text) {
  std::string line = "[vemra-signin] ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace orvane
