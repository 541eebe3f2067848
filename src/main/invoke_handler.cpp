#include "src/main/invoke_handler.h"

#include <utility>

#include "platform/runtime/runtime.h"

namespace orvane {

using platform::shell::InvokeRequest;

const CommandRow* find_command(std::span<const CommandRow> table, std::string_view name) {
  for (const CommandRow& row : table) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

bool dispatch_command(std::span<const CommandRow> table, InvokeRequest& request) {
  const CommandRow* row = find_command(table, request.command);
  if (!row) return false;
  InvokeRequest taken = std::move(request);
  if (row->runs == Runs::inline_on_main_thread) {
    row->body(taken);
  } else {
    platform::runtime::spawn(
        [body = row->body, taken = std::move(taken)]() mutable { body(taken); });
  }
  return true;
}

bool invoke_handler(InvokeRequest& request) { return dispatch_command(command_table(), request); }

}  // namespace orvane
