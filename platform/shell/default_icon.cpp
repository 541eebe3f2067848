#include "platform/shell/default_icon.h"

#include <climits>

#include <gtk/gtk.h>

#include "platform/common/gobject_ref.h"

namespace platform::shell::detail {

void set_default_window_icon(const DefaultWindowIcon& icon) {
  if (!icon.rgba || icon.width == 0 || icon.height == 0) return;
  if (icon.width > INT_MAX / 4 || icon.height > INT_MAX) return;
  const int width = static_cast<int>(icon.width);
  const int height = static_cast<int>(icon.height);
  // The first pixbuf only looks at the context's pixels; the copy owns its own, so GTK may keep
  // it as long as it likes.
  auto borrowed = common::GObjectRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(
      icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4, nullptr, nullptr));
  if (!borrowed) return;
  auto owned = common::GObjectRef<GdkPixbuf>::adopt(gdk_pixbuf_copy(borrowed.get()));
  if (owned) gtk_window_set_default_icon(owned.get());
}

}  // namespace platform::shell::detail
