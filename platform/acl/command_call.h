// A page call as the permission check sees it.
#pragma once

#include <string_view>

#include "platform/acl/origin_class.h"
#include "platform/url/url.h"

namespace platform::acl {

// Borrows everything from the caller for the duration of the check.
struct CommandCall {
  std::string_view key;  // the command key exactly as the page sent it
  std::string_view window_label;
  std::string_view webview_label;
  OriginClass origin = OriginClass::remote;
  // The calling page's address; may be null (an address that did not parse), in which case
  // no remote grant matches. Not needed for a local call.
  const url::Url* page_address = nullptr;
};

}  // namespace platform::acl
