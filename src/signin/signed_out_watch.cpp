#include "src/signin/signed_out_watch.h"

namespace orvane {

void start_signed_out_watch([[maybe_unused]] const platform::shell::WindowHandle& main,
                            [[maybe_unused]] std::string wall_address) {}

}  // namespace orvane
