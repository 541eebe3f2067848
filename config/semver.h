// Strict parser of Semantic Versioning 2.0.0 version texts.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "platform/shell/context.h"

namespace config {

// Parses "major.minor.patch[-pre.release][+build]" and nothing else: numbers without
// leading zeros that fit 64 bits, identifiers of [0-9A-Za-z-], numeric pre-release
// identifiers without leading zeros. On failure, the reason.
std::expected<platform::shell::SemanticVersion, std::string> parse_semantic_version(
    std::string_view text);

}  // namespace config
