#include "config/permissions/identifier_rule.h"

#include <algorithm>

namespace config::permissions {
namespace {

std::string identifier(std::string_view prefix, std::string_view command) {
  std::string id(prefix);
  id += command;
  std::replace(id.begin() + static_cast<std::ptrdiff_t>(prefix.size()), id.end(), '_', '-');
  return id;
}

}  // namespace

std::string allow_identifier(std::string_view command) { return identifier("allow-", command); }

std::string deny_identifier(std::string_view command) { return identifier("deny-", command); }

}  // namespace config::permissions
