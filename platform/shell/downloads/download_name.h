// Names under which offered downloads are saved: a page chooses the suggested name, so it
// must not pick the folder, hide the file or overwrite another.
#pragma once

#include <string>
#include <string_view>

namespace platform::shell {

// The suggested name's last "/" component without leading dots, control characters (C0, DEL,
// C1 and the bidirectional controls) replaced by "_"; "download" when nothing is left.
std::string safe_download_name(std::string_view suggested);

// The n-th other name for `name`: " (n)" before its extension ("a.pdf" gives "a (2).pdf");
// `name` itself for 0.
std::string numbered_download_name(std::string_view name, unsigned n);

}  // namespace platform::shell
