// Time of the permission check alone, per call, for typical admitted and refused calls.
#include <chrono>
#include <cstdio>
#include <string>

#include "config/build_settings.h"
#include "config/permissions/permission_tables.h"
#include "platform/acl/permission_check.h"
#include "platform/url/url.h"

namespace {

constexpr int kCalls = 2'000'000;

// Gives the mean over one batch of identical checks, so the cost of the loop and of counting is
// part of the figure.
double ns_per_call(const platform::acl::PermissionAuthority& authority,
                   const platform::acl::CommandCall& call, bool expect_allowed) {
  std::size_t allowed = 0;
  const auto start = std::chrono::steady_clock::now();
  // Adds 1 for an admitted call and 0 for a refused one; the sum is read after the clock stops, so
  // the results stay in use.
  for (int i = 0; i < kCalls; ++i) allowed += check_command(authority, call).has_value();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Identical calls must all agree: 2,000,000 when admitted, 0 when refused. A mismatch is only
  // reported; the time is still returned.
  if (allowed != (expect_allowed ? kCalls : 0u)) std::fprintf(stderr, "unexpected decision\n");
  // For example, 0.5 s is 500,000,000 ns, or 250 ns per call.
  return std::chrono::duration<double, std::nano>(elapsed).count() / kCalls;
}

}  // namespace

int main() {
  const auto authority = config::build_permission_authority();
  if (!authority) {
    std::fprintf(stderr, "%s\n", authority.error().c_str());
    return 1;
  }
  // Parsed once, outside the timed loop. The cases below take the addresses of both URLs, so these
  // must outlive the table.
  const auto page = platform::url::parse("https://" + std::string(build_settings::app_host) +
                                         "/app/orvane?standalone=1&sv=1.0.0.2");
  const auto local = platform::url::parse("vemra-app://localhost/index.html");
  if (!page || !local) return 1;

  using platform::acl::CommandCall;
  using platform::acl::OriginClass;
  struct Case {
    const char* what;
    CommandCall call;
    bool allowed;
  };
  const Case cases[] = {
      {"admitted: app host, main, vemra_window_ctl",
       {"vemra_window_ctl", "main", "main", OriginClass::remote, &*page},
       true},
      {"admitted: app host, main, plugin:event|listen",
       {"plugin:event|listen", "main", "main", OriginClass::remote, &*page},
       true},
      {"admitted: local page, main, vemra_app_ready",
       {"vemra_app_ready", "main", "main", OriginClass::local, &*local},
       true},
      {"refused: app host, vemra-game, tts_speak",
       {"tts_speak", "vemra-game", "vemra-game", OriginClass::remote, &*page},
       false},
      {"refused: app host, main, plugin:window|close (no entry)",
       {"plugin:window|close", "main", "main", OriginClass::remote, &*page},
       false},
  };
  for (const Case& c : cases) {
    // The batch runs before its row prints, so a mismatch message precedes that row.
    std::printf("%-58s %7.1f ns/call\n", c.what, ns_per_call(**authority, c.call, c.allowed));
  }
  return 0;
}
