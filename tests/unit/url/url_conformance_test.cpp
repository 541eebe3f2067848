// Runs every entry of the WHATWG URL conformance data (urltestdata.json).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/url/url.h"

namespace {

using platform::url::parse;
using platform::url::Url;

// Entries that fail because libidn2 is not UTS #46, keyed by input and base ("" for none),
// with the reason. An entry here that starts to pass fails the test.
const std::map<std::pair<std::string, std::string>, std::string> expected_failures = {
    {{"ftp://%e2%98%83", ""},
     "U+2603 SNOWMAN is valid in UTS #46 (xn--n3h) but DISALLOWED in IDNA2008, which libidn2 "
     "enforces after the UTS #46 mapping"},
    {{"https://%e2%98%83", ""},
     "U+2603 SNOWMAN is valid in UTS #46 (xn--n3h) but DISALLOWED in IDNA2008, which libidn2 "
     "enforces after the UTS #46 mapping"},
};

// EXPECT_TRUE is used because the ASSERT_ macros return without a value and so cannot stand in a
// function that returns json. When the file cannot be opened, the failure is recorded and parse
// then throws on the empty input.
nlohmann::json load_test_data() {
  std::ifstream file(URL_TEST_DATA);
  EXPECT_TRUE(file) << "cannot open " << URL_TEST_DATA;
  return nlohmann::json::parse(file);
}

// The differences between the parse result and the entry; empty when they agree.
std::string mismatches(const nlohmann::json& entry) {
  // Declared outside the if because the second parse call takes a pointer to it.
  std::optional<Url> base;
  if (!entry["base"].is_null()) {
    auto parsed_base = parse(entry["base"].get<std::string>());
    if (!parsed_base) {
      // An unparsable base counts as agreement when the entry expects failure, since the input
      // cannot be resolved either way.
      return entry.value("failure", false) ? "" : "base fails to parse";
    }
    base = std::move(*parsed_base);
  }
  const auto url = parse(entry["input"].get<std::string>(), base ? &*base : nullptr);
  // Entries marked as failures are settled here, before any component is looked up in them.
  if (entry.value("failure", false)) {
    return url ? "parsed as \"" + std::string(url->href()) + "\" but should fail" : "";
  }
  if (!url) return "failed with " + std::string(platform::url::error_name(url.error()));

  std::string out;
  // Appends instead of returning, so one run reports every component that differs. The entry is
  // const, so operator[] requires the key to exist.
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
  // In the data "host" includes the port and "hostname" does not: for example.com:8080 they are
  // "example.com:8080" and "example.com".
  check("host", url->host_and_port());
  check("hostname", url->hostname());
  check("port", url->port_text());
  check("pathname", url->pathname());
  check("search", url->search());
  check("hash", url->hash());
  // Not every entry has an origin, hence the lookup only after contains. A temporary string from
  // serialize() would live until check returns, so the string_view stays valid.
  if (entry.contains("origin")) check("origin", url->origin().serialize());
  return out;
}

TEST(UrlConformance, EveryEntryMatchesOrIsAnExpectedFailure) {
  const nlohmann::json data = load_test_data();
  ASSERT_TRUE(data.is_array());
  // A set, so an input and base that occur twice in the data count once in the size comparison at
  // the end.
  std::set<std::pair<std::string, std::string>> seen_expected;
  std::size_t entries = 0;
  for (const nlohmann::json& entry : data) {
    if (entry.is_string()) continue;  // comments
    ++entries;
    const std::string input = entry["input"].get<std::string>();
    // A null base becomes "", the form the keys of expected_failures use.
    const std::string base = entry["base"].is_null() ? "" : entry["base"].get<std::string>();
    const std::string problems = mismatches(entry);
    const auto listed = expected_failures.find({input, base});
    if (listed != expected_failures.end()) {
      seen_expected.insert(listed->first);
      EXPECT_FALSE(problems.empty()) << "now passes, remove it from the expected failures: input \""
                                     << input << "\" base \"" << base << "\"";
      continue;
    }
    EXPECT_TRUE(problems.empty()) << "input \"" << input << "\" base \"" << base
                                  << "\": " << problems;
  }
  // Only keys taken from expected_failures are inserted, so equal sizes mean that each of them was
  // met.
  EXPECT_EQ(seen_expected.size(), expected_failures.size())
      << "an expected failure is not in the data";
  // Guards against a truncated data file, which could otherwise pass with few entries checked.
  EXPECT_GT(entries, 800u);
}

}  // namespace
