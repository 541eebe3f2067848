// The floor of vemra_signin_state's store read: one bare libsecret lookup of the shared
// record's item, in a loop. Prints the median time of one lookup in microseconds.
//   bench_store_lookup SERVICE [ROUNDS]
#include <libsecret/secret.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_store_lookup SERVICE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
  static const SecretSchema schema = {
      "org.freedesktop.Secret.Generic",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  std::vector<double> micros;
  for (int i = 0; i < rounds + 10; ++i) {
    const auto started = std::chrono::steady_clock::now();
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(&schema, nullptr, &error, "service", argv[1],
                                                "username", "shared", "target", "default", nullptr);
    const auto ended = std::chrono::steady_clock::now();
    if (!secret) {
      std::fprintf(stderr, "lookup failed: %s\n", error ? error->message : "no item");
      return 1;
    }
    secret_password_free(secret);
    if (i >= 10)
      micros.push_back(std::chrono::duration<double, std::micro>(ended - started).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%.1f\n", micros[micros.size() / 2]);
  return 0;
}
