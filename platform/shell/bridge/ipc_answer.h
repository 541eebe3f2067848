// Answers to page calls on the private scheme.
#pragma once

#include "platform/shell/event_loop.h"
#include "platform/shell/invoke.h"

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace platform::shell::bridge {

// Main thread. A responder that finishes `request` (held with a reference of its own) with
// {"ok":value} or {"err":"text"}, allowed to be read by `origin` (the request's Origin
// header; may be null). Answers given on other threads reach the request through `proxy`.
InvokeResponder ipc_responder(WebKitURISchemeRequest* request, const char* origin,
                              EventLoopProxy proxy);

// The response body of an answer.
std::string answer_body(const InvokeAnswer& answer);

}  // namespace platform::shell::bridge
