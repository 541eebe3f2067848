// Mutations of valid record texts: the reader must never crash, and whatever it accepts must
// pass the record checks and write back to a text that reads as the same record.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shared-signin/src/record.h"

namespace signin {
namespace {

const std::vector<std::string> kSeeds = {
    R"({"v":1,"user_id":"u_1","refresh_token":"abcdefghijklmnop","updated_at":17})",
    R"({"refresh_token":"ABCDEFGHIJKLMNOP+/=","v":1,"user_id":"x-y"})",
    R"([1,"user","0123456789abcdef~.",-5])",
    R"( {"v":1,"x":{"a":[1,2,{"b":null}]},"user_id":"\u0041b","refresh_token":"tttttttttttttttt"} )",
};

// Some fragments are whole members, so an insertion can produce a duplicate name; others are half
// an escape, a byte that is never valid UTF-8 or a number too large for 64 bits. The NUL needs the
// counted constructor, because a plain "\0" literal would become an empty string.
const std::vector<std::string> kFragments = {"{",
                                             "}",
                                             "[",
                                             "]",
                                             ",",
                                             ":",
                                             "\"",
                                             "\\",
                                             "1",
                                             "-",
                                             "0",
                                             ".5",
                                             "e3",
                                             "null",
                                             "true",
                                             "\"v\":1",
                                             "\"user_id\":\"u\"",
                                             "\"updated_at\":",
                                             " ",
                                             "\n",
                                             "\\u00",
                                             "\xc3\xa9",
                                             "\xff",
                                             "99999999999999999999",
                                             "\"refresh_token\":\"abcdefghijklmnopq\"",
                                             std::string(1, '\0')};

// Applies one to four random edits to its own copy, so the seed stays intact. The generator comes
// by reference and moves on between calls, so the same seed gives different texts.
std::string mutate(std::string text, std::mt19937& rng) {
  const int steps = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < steps; ++i) {
    // The position may equal the size, which is valid for an insertion at the end; the other cases
    // test or fold it before they index.
    const std::size_t pos = text.empty() ? 0 : rng() % (text.size() + 1);
    switch (rng() % 5) {
      case 0:  // drop a byte range
        if (!text.empty() && pos < text.size()) text.erase(pos, 1 + rng() % 4);
        break;
      case 1:  // insert a fragment
        text.insert(pos, kFragments[rng() % kFragments.size()]);
        break;
      case 2:  // replace a byte with any byte
        if (pos < text.size()) text[pos] = static_cast<char>(rng() % 256);
        break;
      case 3:  // duplicate a slice
        if (pos < text.size()) text.insert(pos, text.substr(pos, 1 + rng() % 12));
        break;
      default:  // swap two bytes
        // The modulo folds the end position to 0, so both indexes stay in range.
        if (text.size() > 1) std::swap(text[pos % text.size()], text[rng() % text.size()]);
    }
  }
  return text;
}

TEST(RecordFuzzTest, AcceptedRecordsPassChecksAndRoundTrip) {
  // A fixed seed makes each run produce the same sequence of texts, so a failure can be repeated.
  std::mt19937 rng(20261101);
  int accepted = 0;
  for (int i = 0; i < 40000; ++i) {
    const std::string text = mutate(kSeeds[i % kSeeds.size()], rng);
    const auto record = SharedRecord::from_json(text);
    if (!record) continue;
    ++accepted;
    ASSERT_TRUE(record_valid(*record)) << text;
    const auto back = SharedRecord::from_json(record->to_json());
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->user_id, record->user_id) << text;
    EXPECT_EQ(back->refresh_token, record->refresh_token) << text;
    EXPECT_EQ(back->updated_at, record->updated_at) << text;
  }
  // The mutations keep some texts valid, so the accepting path is exercised too.
  EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace signin
