#include "shared-signin/src/trust_store.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <future>
#include <mutex>
#include <string>

namespace signin {
namespace {

// libcurl's own defaults, as a handle of this build reports them.
struct CurlDefaults {
  std::string ca_file;
  std::string ca_path;
};

CurlDefaults curl_defaults() {
  CurlDefaults defaults;
  CURL* easy = curl_easy_init();
  if (!easy) return defaults;
  char* value = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &value) == CURLE_OK && value)
    defaults.ca_file = value;
  value = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CAPATH, &value) == CURLE_OK && value)
    defaults.ca_path = value;
  curl_easy_cleanup(easy);
  return defaults;
}

// The bundle in full; the folder is looked up by subject hash only when needed, as libcurl
// would. Null when there is no bundle or it cannot be read.
X509_STORE* read_store() {
  const CurlDefaults defaults = curl_defaults();
  if (defaults.ca_file.empty()) return nullptr;
  X509_STORE* store = X509_STORE_new();
  if (!store) return nullptr;
  if (X509_STORE_load_file(store, defaults.ca_file.c_str()) != 1 ||
      (!defaults.ca_path.empty() && X509_STORE_load_path(store, defaults.ca_path.c_str()) != 1)) {
    X509_STORE_free(store);
    return nullptr;
  }
  return store;
}

std::once_flag started;
// Kept for the whole process, never destroyed: exchanges may run until the very end.
std::shared_future<X509_STORE*>* reading = nullptr;

}  // namespace

void start_reading_trust_store() {
  std::call_once(started, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    try {
      reading = new std::shared_future(std::async(std::launch::async, read_store).share());
    } catch (const std::system_error&) {
      reading = new std::shared_future(std::async(std::launch::deferred, read_store).share());
    }
  });
}

X509_STORE* system_trust_store() {
  start_reading_trust_store();
  return reading->get();
}

}  // namespace signin
