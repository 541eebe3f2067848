// Times the URL parser and GLib's g_uri_parse on the conformance inputs and on the built-in
// start address, and prints the median nanoseconds per parse and their ratio.
// Usage: bench_url [path to urltestdata.json]

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "config/build_settings.h"
#include "platform/url/url.h"

namespace {

std::vector<std::string> conformance_inputs(const char* path) {
  std::vector<std::string> inputs;
  std::ifstream file(path);
  if (!file) return inputs;
  for (const nlohmann::json& entry : nlohmann::json::parse(file)) {
    if (entry.is_object()) inputs.push_back(entry["input"].get<std::string>());
  }
  return inputs;
}

using ParseOne = std::size_t (*)(const std::string&);

std::size_t sink = 0;  // keeps the parsing observable

// Nanoseconds per parse for one round that parses every input `repeat` times.
double ns_per_parse(const std::vector<std::string>& inputs, int repeat, ParseOne parse_one) {
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < repeat; ++k) {
    for (const std::string& input : inputs) sink += parse_one(input);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::nano>(elapsed).count() /
         double(inputs.size() * std::size_t(repeat));
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

std::size_t parse_ours(const std::string& input) {
  const auto url = platform::url::parse(input);
  return url ? url->href().size() : 0;
}

std::size_t parse_glib(const std::string& input) {
  GUri* uri = g_uri_parse(input.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return 0;
  const std::size_t n = std::char_traits<char>::length(g_uri_get_scheme(uri));
  g_uri_unref(uri);
  return n;
}

// Rounds of the two parsers alternate, so that load on the machine affects both alike.
void report(const char* name, const std::vector<std::string>& inputs, int repeat, int rounds) {
  std::vector<double> ours;
  std::vector<double> glib;
  for (int r = 0; r < rounds; ++r) {
    ours.push_back(ns_per_parse(inputs, repeat, parse_ours));
    glib.push_back(ns_per_parse(inputs, repeat, parse_glib));
  }
  const double ours_median = median(ours);
  const double glib_median = median(glib);
  std::printf(
      "%-24s %4zu inputs  platform::url::parse %7.1f ns  g_uri_parse %7.1f ns  ratio %.2f\n", name,
      inputs.size(), ours_median, glib_median, ours_median / glib_median);
}

}  // namespace

int main(int argc, char** argv) {
  const char* data = argc > 1 ? argv[1] : URL_TEST_DATA;
  const std::vector<std::string> conformance = conformance_inputs(data);
  if (conformance.empty()) {
    std::fprintf(stderr, "bench_url: cannot read %s\n", data);
    return 1;
  }
  const std::vector<std::string> start = {std::string(build_settings::builtin_start_address)};
  report("built-in start address", start, 20000, 51);
  report("conformance inputs", conformance, 20, 51);
  return sink == 0 ? 1 : 0;
}
