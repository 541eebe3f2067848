// The shared record's item in the desktop secret store (the Secret Service, through libsecret).
// The item is found by its attributes service, username and target alone, so an item that
// another of the maker's applications wrote is the same item.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared-signin/src/record.h"

namespace signin {

struct StoreCoordinates {
  std::string service;
  std::string account;
};

// The platform domain's labels reversed, then ".desktop.signin"; account "shared".
StoreCoordinates shared_store_entry();

// "vemra.ir" gives "ir.vemra.desktop.signin".
std::string signin_service_name(std::string_view platform_domain);

// Marks the items this client creates; finding an item never looks at it.
inline constexpr char kStoreApplicationMarker[] = "vemra-signin";
// Ends the label of the items this client creates: "<account>@<service>:default (vemra-signin)".
inline constexpr char kStoreLabelSuffix[] = " (vemra-signin)";

// The client's own message; no caller shows it.
struct StoreFailure {
  std::string message;
};

struct StoreService;

// The Secret Service connection and the coordinates, for one operation.
struct StoreEntry {
  std::shared_ptr<StoreService> service;
  StoreCoordinates coordinates;
};

std::expected<StoreEntry, StoreFailure> open_store_entry(const StoreCoordinates& coordinates);

// The stored record; nothing when no item matches or its secret is not a valid record. A secret
// that is not UTF-8 is a failure.
std::expected<std::optional<SharedRecord>, StoreFailure> load_shared_record(
    const StoreCoordinates& coordinates);

// Replaces the secret of the matching item, or creates the item in the default collection.
std::expected<void, StoreFailure> store_set(const StoreCoordinates& coordinates,
                                            std::string_view secret);

// Deletes the matching item; no matching item is success.
std::expected<void, StoreFailure> store_delete(const StoreCoordinates& coordinates);

}  // namespace signin
