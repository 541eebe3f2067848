#include "platform/shell/extension.h"

#include "platform/shell/assets/asset_scheme.h"
#include "platform/shell/bridge/bridge_extension.h"
#include "platform/shell/downloads/downloads.h"

namespace platform::shell {

// One line per built-in extension, in the order their hooks run.
std::vector<Extension> builtin_extensions([[maybe_unused]] const ShellOptions& options) {
  std::vector<Extension> extensions;
  extensions.push_back(bridge_extension(options));
  extensions.push_back(embedded_asset_extension());
  extensions.push_back(download_extension());
  return extensions;
}

}  // namespace platform::shell
