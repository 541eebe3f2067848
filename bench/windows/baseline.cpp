// The least a WebKitGTK program does to open further windows for a page: one window with one
// web view on an address (the first argument, or the built-in start address), and for every
// message the page posts to window.webkit.messageHandlers.open a new 1280 x 800 window whose
// web view loads the posted address. The secondary-window benchmark compares the shell with
// this program.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "config/build_settings.h"

namespace {

GtkWidget* open_window(const char* address) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "baseline");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address);
  gtk_widget_show_all(window);
  return view;
}

void on_open(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) return;
  char* address = jsc_value_to_string(value);
  open_window(address);
  g_free(address);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const std::string address =
      argc > 1 ? argv[1] : std::string(build_settings::builtin_start_address);

  GtkWidget* view = open_window(address.c_str());
  g_signal_connect(gtk_widget_get_toplevel(view), "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  WebKitUserContentManager* content =
      webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view));
  g_signal_connect(content, "script-message-received::open", G_CALLBACK(on_open), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "open");

  gtk_main();
  return 0;
}
