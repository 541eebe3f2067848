#include "shared-signin/src/signout.h"

#include "shared-signin/src/signout_stamp.h"

namespace signin {

std::expected<bool, SigninError> sign_out_everywhere(SigninContext& context) {
  auto lock = DeviceLock::acquire(context.dir, context.lock_wait);
  if (!lock) return std::unexpected(signin_error_from(lock.error()));

  std::expected<bool, SigninError> result = [&]() -> std::expected<bool, SigninError> {
    const auto record = load_shared_record(context.store);
    if (!record) return std::unexpected(signin_error_from(record.error()));
    if (*record) logout_exchange(context.client, (*record)->refresh_token);
    if (const auto deleted = store_delete(context.store); !deleted)
      return std::unexpected(signin_error_from(deleted.error()));
    write_signed_out_at(context.dir);
    return record->has_value();
  }();

  lock->release();
  return result;
}

}  // namespace signin
