// vemra_gate_open, vemra_gate_show and vemra_app_ready: the panel's own page in the main window
// asks to be shown, or says it is ready.
#pragma once

#include "platform/shell/invoke.h"

namespace orvane {

// Inline. Shows the calling window (nothing else: no focus, size or raising) when it is the
// panel's own page in the main window; answers null or an error text.
void vemra_gate_open(platform::shell::InvokeRequest& request);
// The same body under its second name.
void vemra_gate_show(platform::shell::InvokeRequest& request);

// Inline. Answers null to the panel's own page in the main window; keeps no record.
void vemra_app_ready(platform::shell::InvokeRequest& request);

}  // namespace orvane
