/*
 * Admits a request address only when it parses and the permission check's classification makes its
 * origin local.
 */
#include "platform/shell/assets/embedded_address.h"

#include "platform/acl/origin_class.h"
#include "platform/url/url.h"

namespace platform::shell {

bool is_embedded_file_address(std::string_view address) {
  const auto parsed = url::parse(address);
  return parsed && acl::classify_origin(*parsed) == acl::OriginClass::local;
}

}  // namespace platform::shell
