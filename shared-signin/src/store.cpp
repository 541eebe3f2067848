#include "shared-signin/src/store.h"

#include <libsecret/secret.h>

#include <vector>

#include "config/build_settings.h"
#include "platform/common/gobject_ref.h"
#include "platform/common/unicode_text.h"

namespace signin {

struct StoreService {
  platform::common::GObjectRef<SecretService> service;
};

namespace {

constexpr char kTarget[] = "default";

// Matches items by these attributes whatever schema their writer used.
const SecretSchema kSchema = {
    "ir.vemra.desktop.signin.Shared",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
};

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

struct ValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using Value = std::unique_ptr<SecretValue, ValueUnref>;

struct ItemListFree {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

// Takes over a GError and gives its message.
StoreFailure take_failure(GError* error) {
  StoreFailure failure{error->message ? error->message : ""};
  g_error_free(error);
  return failure;
}

// The attributes that identify the item. The table points into `coordinates`.
Attributes finding_attributes(const StoreCoordinates& coordinates) {
  Attributes attributes(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(attributes.get(), const_cast<char*>("service"),
                      const_cast<char*>(coordinates.service.c_str()));
  g_hash_table_insert(attributes.get(), const_cast<char*>("username"),
                      const_cast<char*>(coordinates.account.c_str()));
  g_hash_table_insert(attributes.get(), const_cast<char*>("target"), const_cast<char*>(kTarget));
  return attributes;
}

enum class ItemSearch {
  all,                // every matching item
  first_with_secret,  // the first one (unlocked items come first), with its secret
};

// The entry's items, unlocked where the store can unlock them.
std::expected<ItemList, StoreFailure> matching_items(const StoreEntry& entry, ItemSearch search) {
  const auto attributes = finding_attributes(entry.coordinates);
  GError* error = nullptr;
  GList* items = secret_service_search_sync(
      entry.service->service.get(), &kSchema, attributes.get(),
      static_cast<SecretSearchFlags>(
          SECRET_SEARCH_UNLOCK |
          (search == ItemSearch::all ? SECRET_SEARCH_ALL : SECRET_SEARCH_LOAD_SECRETS)),
      nullptr, &error);
  if (error) {
    g_list_free_full(items, g_object_unref);
    return std::unexpected(take_failure(error));
  }
  return ItemList(items);
}

}  // namespace

std::string signin_service_name(std::string_view platform_domain) {
  std::vector<std::string_view> labels;
  for (std::size_t start = 0;;) {
    const auto dot = platform_domain.find('.', start);
    labels.push_back(platform_domain.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  std::string service;
  for (auto label = labels.rbegin(); label != labels.rend(); ++label) {
    if (!service.empty()) service += '.';
    service += *label;
  }
  return service + ".desktop.signin";
}

StoreCoordinates shared_store_entry() {
  return {signin_service_name(build_settings::platform_domain), "shared"};
}

std::expected<StoreEntry, StoreFailure> open_store_entry(const StoreCoordinates& coordinates) {
  GError* error = nullptr;
  auto service = platform::common::GObjectRef<SecretService>::adopt(
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
  if (error) return std::unexpected(take_failure(error));
  return StoreEntry{std::make_shared<StoreService>(std::move(service)), coordinates};
}

std::expected<std::optional<SharedRecord>, StoreFailure> load_shared_record(
    const StoreCoordinates& coordinates) {
  // Fast path: a lookup through libsecret's shared connection answers an unlocked item.
  const auto attributes = finding_attributes(coordinates);
  GError* error = nullptr;
  Value value(secret_password_lookupv_binary_sync(&kSchema, attributes.get(), nullptr, &error));
  if (error) return std::unexpected(take_failure(error));
  if (!value) {
    // No value: either no item, or one it could not unlock, which only a search shows.
    auto entry = open_store_entry(coordinates);
    if (!entry) return std::unexpected(std::move(entry.error()));
    const auto items = matching_items(*entry, ItemSearch::first_with_secret);
    if (!items) return std::unexpected(items.error());
    if (!items->get()) return std::optional<SharedRecord>();
    SecretItem* item = SECRET_ITEM(items->get()->data);
    if (secret_item_get_locked(item))
      return std::unexpected(StoreFailure{"the secret store is locked"});
    value.reset(secret_item_get_secret(item));
    if (!value) return std::unexpected(StoreFailure{"the stored secret could not be read"});
  }
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  const std::string_view secret(bytes ? bytes : "", bytes ? length : 0);
  if (!platform::common::is_valid_utf8(secret))
    return std::unexpected(StoreFailure{"the stored secret is not valid UTF-8"});
  return SharedRecord::from_json(secret);
}

std::expected<void, StoreFailure> store_set(const StoreCoordinates& coordinates,
                                            std::string_view secret) {
  auto entry = open_store_entry(coordinates);
  if (!entry) return std::unexpected(std::move(entry.error()));
  auto items = matching_items(*entry, ItemSearch::all);
  if (!items) return std::unexpected(std::move(items.error()));
  const Value value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  GError* error = nullptr;
  if (items->get()) {
    // Every matching item gets the new secret, so whichever one a reader finds agrees.
    for (GList* item = items->get(); item; item = item->next) {
      secret_item_set_secret_sync(SECRET_ITEM(item->data), value.get(), nullptr, &error);
      if (error) return std::unexpected(take_failure(error));
    }
    return {};
  }
  Attributes attributes = finding_attributes(entry->coordinates);
  g_hash_table_insert(attributes.get(), const_cast<char*>("application"),
                      const_cast<char*>(kStoreApplicationMarker));
  const std::string label = entry->coordinates.account + "@" + entry->coordinates.service + ":" +
                            kTarget + kStoreLabelSuffix;
  secret_service_store_sync(entry->service->service.get(), nullptr, attributes.get(),
                            SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &error);
  if (error) return std::unexpected(take_failure(error));
  return {};
}

std::expected<void, StoreFailure> store_delete(const StoreCoordinates& coordinates) {
  auto entry = open_store_entry(coordinates);
  if (!entry) return std::unexpected(std::move(entry.error()));
  auto items = matching_items(*entry, ItemSearch::all);
  if (!items) return std::unexpected(std::move(items.error()));
  for (GList* item = items->get(); item; item = item->next) {
    GError* error = nullptr;
    secret_item_delete_sync(SECRET_ITEM(item->data), nullptr, &error);
    if (error) return std::unexpected(take_failure(error));
  }
  return {};
}

}  // namespace signin
