// Grants: the ways in which a command may be called, by origin and window label.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/glob/glob.h"
#include "platform/url/url_pattern.h"

namespace platform::acl {

// Pages the shell serves itself.
struct LocalOrigin {};

// Pages whose address matches the pattern; the pattern keeps its source text
// (pattern.source()).
struct RemoteOrigin {
  url::UrlPattern pattern;
};

using ExecutionOrigin = std::variant<LocalOrigin, RemoteOrigin>;

// One way in which a command may be called: from a page of this origin, in a window (or web
// view) whose label matches one of the globs. Everything in it is compiled when the table is
// built and owned by this grant alone.
struct CommandGrant {
  ExecutionOrigin origin;
  std::vector<glob::Glob> window_globs;
  std::vector<glob::Glob> webview_globs;
  std::optional<std::uint64_t> scope_id;
};

// Command key ("vemra_open_window", "plugin:app|version") to the grants that allow it; keys
// compare byte for byte, case-sensitively.
using GrantTable = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

}  // namespace platform::acl
