// A content rule list for the web process that stops requests to the bridge's scheme before
// they leave it: from child frames (the page API lives in top documents only), and from top
// documents whose address no grant admits. The web engine copies a request's body into
// this process before the scheme handler can refuse the call, so the handler's own checks
// cannot keep a page from making the shell hold what it posts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/acl/permission_authority.h"

typedef struct _WebKitUserContentFilter WebKitUserContentFilter;

namespace platform::shell::bridge {

// The rules in the engine's content-blocker JSON format. Top documents on the embedded-file
// scheme and on the scheme, host and port of a remote grant pass; a missing authority passes
// no document.
std::string bridge_request_rules(const acl::PermissionAuthority* authority,
                                 std::string_view scheme);

// The URL-filter regular expression for the top documents a grant's origin admits.
std::string top_document_rule(const acl::ExecutionOrigin& origin);

using RequestFilter = std::shared_ptr<WebKitUserContentFilter>;

// Main thread, before the first web view: compiles `rules` into a store under `store_dir`
// and waits for it. Null, with one line on standard error, when the engine refuses them.
RequestFilter compile_request_filter(const std::string& rules, const std::string& store_dir);

}  // namespace platform::shell::bridge
