// The shared sign-in record reader on any text: no crash; a record it accepts passes the record
// checks, and its JSON reads back to the same record and the same JSON.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared-signin/src/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = signin::SharedRecord::from_json(text);
  if (!record) return 0;
  if (!signin::record_valid(*record)) {
    std::fprintf(stderr, "accepted a record that fails the checks\n");
    std::abort();
  }
  const std::string json = record->to_json();
  const auto again = signin::SharedRecord::from_json(json);
  if (!again || again->v != record->v || again->user_id != record->user_id ||
      again->refresh_token != record->refresh_token || again->updated_at != record->updated_at ||
      again->to_json() != json) {
    std::fprintf(stderr, "the record's JSON does not read back: %s\n", json.c_str());
    std::abort();
  }
  return 0;
}
