#include "src/main/update_progress.h"

#include <cmath>

#include "platform/shell/bridge/emit_event.h"

namespace orvane {

std::int32_t update_percent(std::uint64_t received, std::uint64_t total) {
  if (total == 0) return -1;
  const double percent =
      std::round(static_cast<double>(received) / static_cast<double>(total) * 100.0);
  return percent > 100.0 ? 100 : static_cast<std::int32_t>(percent);
}

nlohmann::ordered_json update_progress_json(const UpdateProgress& progress) {
  nlohmann::ordered_json object;
  object["received"] = progress.received;
  object["total"] = progress.total;
  object["percent"] = progress.percent;
  return object;
}

platform::shell::Result<void> emit_update_progress(const platform::shell::AppHandle& app,
                                                   const UpdateProgress& progress) {
  return platform::shell::emit_ordered_event(app, kUpdateProgressEvent,
                                             update_progress_json(progress));
}

}  // namespace orvane
