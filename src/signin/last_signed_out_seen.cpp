#include "src/signin/last_signed_out_seen.h"

namespace orvane {

std::atomic<std::int64_t> last_signed_out_seen{0};

}  // namespace orvane
