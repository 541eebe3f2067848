// The progress of an installer download as the page sees it.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/shell/app.h"
#include "platform/shell/error.h"

namespace orvane {

inline constexpr const char* kUpdateProgressEvent = "vemra://update-progress";

struct UpdateProgress {
  std::uint64_t received = 0;
  std::uint64_t total = 0;
  std::int32_t percent = 0;
};

// -1 when total is 0; else received / total * 100 rounded half away from zero, at most 100.
std::int32_t update_percent(std::uint64_t received, std::uint64_t total);

// {"received":…,"total":…,"percent":…} in this member order.
nlohmann::ordered_json update_progress_json(const UpdateProgress& progress);

// Sends the progress to every page that listens for kUpdateProgressEvent.
platform::shell::Result<void> emit_update_progress(const platform::shell::AppHandle& app,
                                                   const UpdateProgress& progress);

}  // namespace orvane
