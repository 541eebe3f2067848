// Bounded randomized parsing: random byte strings and mutations of the conformance inputs
// (fixed seed). The parser must not crash, and a URL's href must parse back to the same href.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/url/url.h"

namespace {

using platform::url::parse;
using platform::url::Url;

// The two lists are not parallel: an entry without a usable base adds an input only, so equal
// indexes need not come from the same entry.
struct Corpus {
  std::vector<std::string> inputs;
  std::vector<Url> bases;
};

Corpus load_corpus() {
  Corpus corpus;
  std::ifstream file(URL_TEST_DATA);
  // A missing or malformed file makes the JSON parser throw, which fails the test instead of
  // leaving an empty corpus.
  const nlohmann::json data = nlohmann::json::parse(file);
  for (const nlohmann::json& entry : data) {
    // Plain strings in the array are not test cases and have no "input" to read.
    if (entry.is_string()) continue;
    corpus.inputs.push_back(entry["input"].get<std::string>());
    if (!entry["base"].is_null()) {
      if (auto base = parse(entry["base"].get<std::string>())) corpus.bases.push_back(*base);
    }
  }
  return corpus;
}

// Pieces that steer random strings into the parser's branches.
constexpr std::array<std::string_view, 40> fragments = {"http://",   "https://", "file:",
                                                        "file://",   "sc:",      "sc://",
                                                        "blob:",     "//",       "/",
                                                        "\\",        "?",        "#",
                                                        "@",         ":",        ".",
                                                        "..",        "%2e",      "%2E",
                                                        "%",         "%41",      "%zz",
                                                        "[",         "]",        "::",
                                                        "1.2.3.4",   "0x",       "0",
                                                        "09",        "C:",       "c|",
                                                        "localhost", "xn--",     "a",
                                                        "Z",         " ",        "\t",
                                                        "\n",        "\xC3\xA9", "\xE3\x80\x82",
                                                        "\xFF"};

// Roughly one piece in three is a raw byte from 0 to 255, so NUL and invalid UTF-8 occur. Zero
// pieces give the empty string.
std::string random_text(std::mt19937& rng) {
  std::string out;
  const int pieces = std::uniform_int_distribution<int>(0, 12)(rng);
  for (int i = 0; i < pieces; ++i) {
    if (rng() % 3 == 0) {
      out.push_back(static_cast<char>(rng() & 0xFF));
    } else {
      out += fragments[rng() % fragments.size()];
    }
  }
  return out;
}

std::string mutate(std::string text, std::mt19937& rng) {
  const int edits = std::uniform_int_distribution<int>(1, 4)(rng);
  for (int i = 0; i < edits; ++i) {
    // The position may equal the length: for "abc" it is 0 to 3. At 3 an insertion appends, while
    // the other two edits leave the text unchanged.
    const std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    switch (rng() % 3) {
      case 0:
        text.insert(at, fragments[rng() % fragments.size()]);
        break;
      case 1:
        // The count is cut at the end of the text: erasing 3 bytes at position 2 of "abc" removes
        // only the "c".
        if (at < text.size()) text.erase(at, 1 + rng() % 3);
        break;
      default:
        if (at < text.size()) text[at] = static_cast<char>(rng() & 0xFF);
        break;
    }
  }
  return text;
}

// The href of a parsed URL parses again, to the same href.
void expect_stable(const Url& url, const std::string& input) {
  const std::string href(url.href());
  // No base is passed, so the href has to be absolute by itself even when the input was relative.
  const auto again = parse(href);
  ASSERT_TRUE(again.has_value()) << "href \"" << href << "\" of input \"" << input
                                 << "\" does not parse: "
                                 << platform::url::error_name(again.error());
  ASSERT_EQ(again->href(), href) << "input \"" << input << "\"";
}

TEST(UrlRandom, NoCrashAndHrefIsStable) {
  const Corpus corpus = load_corpus();
  // Both sizes are used as divisors below, and a remainder by zero is undefined.
  ASSERT_FALSE(corpus.inputs.empty());
  ASSERT_FALSE(corpus.bases.empty());
  // The engine gives the same numbers everywhere for one seed, but uniform_int_distribution may
  // differ between standard libraries. Repeat a failing run with the same library.
  std::mt19937 rng(20240611);
  int parsed = 0;
  constexpr int rounds = 200000;
  for (int round = 0; round < rounds; ++round) {
    // Even rounds use random text and odd rounds a mutated corpus input, 100000 of each.
    const std::string input = (round % 2 == 0)
                                  ? random_text(rng)
                                  : mutate(corpus.inputs[rng() % corpus.inputs.size()], rng);
    // The base is drawn independently of the input, so relative inputs meet bases they were not
    // written for.
    const Url* base = (rng() % 2 == 0) ? &corpus.bases[rng() % corpus.bases.size()] : nullptr;
    const auto url = parse(input, base);
    // Refusing an input is a valid outcome; such rounds only lower the count, which must end above
    // 40000.
    if (!url) continue;
    ++parsed;
    expect_stable(*url, input);
    // A failed ASSERT returns only from expect_stable, so without this check the loop would go on
    // after a failure.
    if (testing::Test::HasFatalFailure()) return;
  }
  // Enough inputs parse for the stability check to mean something.
  EXPECT_GT(parsed, rounds / 5);
  std::printf("%d of %d inputs parsed\n", parsed, rounds);
}

}  // namespace
