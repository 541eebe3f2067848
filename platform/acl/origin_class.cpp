#include "platform/acl/origin_class.h"

namespace platform::acl {

OriginClass classify_origin(const url::Url& page_address) {
  if (page_address.scheme() == kEmbeddedFileScheme &&
      page_address.host() == std::optional<std::string_view>(kEmbeddedFileHost)) {
    return OriginClass::local;
  }
  return OriginClass::remote;
}

}  // namespace platform::acl
