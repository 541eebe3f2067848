#include "src/main/gate_commands.h"

#include "src/main/own_page.h"

namespace orvane {

void vemra_gate_open(platform::shell::InvokeRequest& request) {
  if (!is_trusted_main_window(request)) {
    return request.responder.reject("gate: not the application's own page");
  }
  const auto shown = request.window.show();
  if (!shown) return request.responder.reject(shown.error().message);
  request.responder.resolve(nullptr);
}

void vemra_gate_show(platform::shell::InvokeRequest& request) { vemra_gate_open(request); }

void vemra_app_ready(platform::shell::InvokeRequest& request) {
  if (!is_trusted_main_window(request)) {
    return request.responder.reject("ready: not the application's own page");
  }
  request.responder.resolve(nullptr);
}

}  // namespace orvane
