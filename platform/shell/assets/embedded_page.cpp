/*
 * Builds an embedded file's address, dropping at most one leading slash, so "//a.html" keeps one
 * and ends in "localhost//a.html".
 */
#include "platform/shell/assets/embedded_page.h"

namespace platform::shell {

std::string embedded_page_url(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  std::string url;
  url.reserve(kEmbeddedScheme.size() + 3 + kEmbeddedHost.size() + 1 + path.size());
  url.append(kEmbeddedScheme).append("://").append(kEmbeddedHost).append("/").append(path);
  return url;
}

}  // namespace platform::shell
