// The icon every window shows unless it has its own.
#pragma once

#include "platform/shell/context.h"

namespace platform::shell::detail {

// Main thread, after GTK is initialised. Copies the pixels; an empty icon changes nothing.
void set_default_window_icon(const DefaultWindowIcon& icon);

}  // namespace platform::shell::detail
