// Times the URL parser and GLib's g_uri_parse on the conformance inputs, on the built-in start
// address and on addresses with ASCII, non-ASCII and "xn--" hosts, and prints the median
// nanoseconds per parse and their ratio.
// Usage: bench_url [path to urltestdata.json]

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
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

// Hosts as people type them: plain ASCII, and non-ASCII in several scripts.
constexpr const char* ascii_hosts[] = {
    "www.example.com", "app.vemra.ir",       "Mail.Example.ORG", "cdn.static.example.net",
    "a.b.c.example",   "shop.example.co.uk", "localhost",        "news.example.ir",
};
constexpr const char* non_ascii_hosts[] = {
    "fa\u00df.example",
    "m\u00fcnchen.de",
    "\u4f8b\u3048.\u30c6\u30b9\u30c8",
    "\u0645\u062b\u0627\u0644.\u0625\u062e\u062a\u0628\u0627\u0631",
    "\u2615.example",
    "www.b\u00fccher.example",
    "\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444",
    "\u0648\u0645\u0631\u0627.\u0627\u06cc\u0631\u0627\u0646",
};

std::vector<std::string> addresses(const std::vector<std::string>& hosts) {
  std::vector<std::string> out;
  for (const std::string& host : hosts) out.push_back("https://" + host + "/app/orvane?sv=1#top");
  return out;
}

// The "xn--" forms of the non-ASCII hosts, as the parser gives them.
std::vector<std::string> ace_hosts() {
  std::vector<std::string> out;
  for (const char* host : non_ascii_hosts) {
    const auto url = platform::url::parse(std::string("https://") + host + "/");
    if (url) out.emplace_back(url->hostname());
  }
  return out;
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
  const std::vector<std::string> ascii(std::begin(ascii_hosts), std::end(ascii_hosts));
  const std::vector<std::string> non_ascii(std::begin(non_ascii_hosts), std::end(non_ascii_hosts));
  report("ASCII hosts", addresses(ascii), 2000, 51);
  report("non-ASCII hosts", addresses(non_ascii), 2000, 51);
  report("xn-- hosts", addresses(ace_hosts()), 2000, 51);
  return sink == 0 ? 1 : 0;
}
