// Sending an event to the pages that listen for it through the page API.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/shell/app.h"
#include "platform/shell/error.h"

namespace platform::shell {

// Any thread. Checks the name (letters, digits, "-", "/", ":" and "_" only) and delivers
// `payload` to every page that listens for `name` through __VEMRA_SHELL__.event.listen, on
// the main thread (queued when called elsewhere). Fails on a bad name or when the event
// loop has ended.
Result<void> emit_event(const AppHandle& app, std::string_view name, const nlohmann::json& payload);
// The same, with the payload's object members in the order they were added.
Result<void> emit_ordered_event(const AppHandle& app, std::string_view name,
                                const nlohmann::ordered_json& payload);

// The same, only to the web view of the window labelled `target`.
Result<void> emit_event_to(const AppHandle& app, std::string_view target, std::string_view name,
                           const nlohmann::json& payload);

}  // namespace platform::shell
