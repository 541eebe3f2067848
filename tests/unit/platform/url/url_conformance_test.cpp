// Runs every entry of the WHATWG URL conformance data (urltestdata.json) and of the host
// ToASCII data (toascii.json).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/url/url.h"

namespace {

using platform::url::parse;
using platform::url::Url;

nlohmann::json load_test_data(const char* path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot open " << path;
  return nlohmann::json::parse(file);
}

// The differences between the parse result and the entry; empty when they agree.
std::string mismatches(const nlohmann::json& entry) {
  std::optional<Url> base;
  if (!entry["base"].is_null()) {
    auto parsed_base = parse(entry["base"].get<std::string>());
    if (!parsed_base) {
      return entry.value("failure", false) ? "" : "base fails to parse";
    }
    base = std::move(*parsed_base);
  }
  const auto url = parse(entry["input"].get<std::string>(), base ? &*base : nullptr);
  if (entry.value("failure", false)) {
    return url ? "parsed as \"" + std::string(url->href()) + "\" but should fail" : "";
  }
  if (!url) return "failed with " + std::string(platform::url::error_name(url.error()));

  std::string out;
  const auto check = [&](const char* key, std::string_view actual) {
    const std::string expected = entry[key].get<std::string>();
    if (actual != expected) {
      out += std::string(key) + ": \"" + std::string(actual) + "\" != \"" + expected + "\"; ";
    }
  };
  check("href", url->href());
  check("protocol", url->protocol());
  check("username", url->username());
  check("password", url->password());
  check("host", url->host_and_port());
  check("hostname", url->hostname());
  check("port", url->port_text());
  check("pathname", url->pathname());
  check("search", url->search());
  check("hash", url->hash());
  if (entry.contains("origin")) check("origin", url->origin().serialize());
  return out;
}

TEST(UrlConformance, EveryEntryMatches) {
  const nlohmann::json data = load_test_data(URL_TEST_DATA);
  ASSERT_TRUE(data.is_array());
  std::size_t entries = 0;
  for (const nlohmann::json& entry : data) {
    if (entry.is_string()) continue;  // comments
    ++entries;
    const std::string base = entry["base"].is_null() ? "" : entry["base"].get<std::string>();
    const std::string problems = mismatches(entry);
    EXPECT_TRUE(problems.empty()) << "input \"" << entry["input"].get<std::string>() << "\" base \""
                                  << base << "\": " << problems;
  }
  EXPECT_GT(entries, 800u);
}

// toascii.json entries where the parser follows ICU's UTS #46, as WebKit does, with the reason.
// An entry here that starts to match fails the test.
const std::map<std::string, std::string> toascii_deviations = {
    {"1.\xD9\x8A",
     "the bidi rule applies to every label of a domain with a right-to-left label, and \"1\" "
     "does not start with a letter"},
};

// toascii.json: each input as the host of a special URL gives the output as its host, or fails
// when the output is null.
TEST(UrlConformance, EveryHostToAsciiEntryMatches) {
  const nlohmann::json data = load_test_data(TOASCII_TEST_DATA);
  ASSERT_TRUE(data.is_array());
  std::size_t entries = 0;
  std::size_t deviations = 0;
  for (const nlohmann::json& entry : data) {
    if (entry.is_string()) continue;  // comments
    ++entries;
    const std::string input = entry["input"].get<std::string>();
    const auto url = parse("https://" + input + "/x");
    if (toascii_deviations.contains(input)) {
      ++deviations;
      const bool matches = url && entry["output"].is_string() &&
                           url->hostname() == entry["output"].get<std::string>();
      EXPECT_FALSE(matches) << "now matches, remove it from the deviations: \"" << input << "\"";
      continue;
    }
    if (entry["output"].is_null()) {
      EXPECT_FALSE(url) << "input \"" << input << "\" parsed as \"" << url->href()
                        << "\" but should fail";
      continue;
    }
    const std::string expected = entry["output"].get<std::string>();
    if (!url) {
      ADD_FAILURE() << "input \"" << input << "\" failed with "
                    << platform::url::error_name(url.error()) << ", expected \"" << expected
                    << "\"";
      continue;
    }
    EXPECT_EQ(url->host_and_port(), expected) << "input \"" << input << "\"";
    EXPECT_EQ(url->hostname(), expected) << "input \"" << input << "\"";
    EXPECT_EQ(url->pathname(), "/x") << "input \"" << input << "\"";
  }
  EXPECT_EQ(deviations, toascii_deviations.size()) << "a deviation is not in the data";
  EXPECT_GT(entries, 40u);
}

}  // namespace
