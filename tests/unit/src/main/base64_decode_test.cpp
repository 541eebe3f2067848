/*
 * Pins down a forgiving base64 decoder: what it decodes, what it refuses with an empty optional,
 * and how much room it reserves. The first and last tests go through a helper that turns the bytes
 * into a string, and the last one undoes the work of the test encoder.
 */
#include "src/main/base64_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/src/main/test_base64.h"

namespace orvane {
namespace {

// Keeps "decoded to nothing" (an empty string) apart from "refused" (nullopt), which the table
// below relies on.
std::optional<std::string> decoded(std::string_view data) {
  auto bytes = decode_base64(data);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

TEST(DecodeBase64, TolerantForms) {
  // Blanks are skipped, and the first '=' ends the input, so the junk after it is not judged. A
  // last group of three symbols gives two bytes and one of two gives one byte; a single leftover
  // symbol gives none, so "YWJjZ" is still "abc".
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"YWJj", "abc"},
      {"YW Jj\n", "abc"},
      {"\tY\rW\nJ j ", "abc"},
      {"YWJj=junk*!", "abc"},
      {"YWJj=", "abc"},
      {"YWI=", "ab"},
      {"YWJ", "ab"},
      {"YQ", "a"},
      {"Y", ""},
      {"", ""},
      {"=", ""},
      {"=YWJj", ""},
      {"YWJjZGVm", "abcdef"},
      {"YWJjZ", "abc"},
      {"+/+/", "\xfb\xff\xbf"},
      {"YW*j", std::nullopt},
      {"YWJj-", std::nullopt},  // the URL-safe alphabet is not accepted
      {"YWJj\v", std::nullopt},
      {"YWJj\xc3\xa9", std::nullopt},
      {std::string_view("YW\0j", 4), std::nullopt},
  };
  for (const auto& [data, expected] : cases) {
    EXPECT_EQ(decoded(data), expected) << data;
  }
}

TEST(DecodeBase64, AllocatesTheRoomOfAQuarterTimesThreePlusThreeOnce) {
  EXPECT_EQ(base64_decoded_capacity(0), 3u);
  // 7 / 4 is one full group, so the room is 1 * 3 + 3 = 6; with 8 symbols it is 2 * 3 + 3 = 9.
  EXPECT_EQ(base64_decoded_capacity(7), 6u);
  EXPECT_EQ(base64_decoded_capacity(8), 9u);
  // Full groups fill the buffer up to its last three bytes, without growing it.
  const std::string data(4096, 'A');
  auto bytes = decode_base64(data);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 3072u);
  // 4096 symbols give 3072 bytes in a room of 3075. A buffer that had grown on the way would show
  // another capacity.
  EXPECT_EQ(bytes->capacity(), base64_decoded_capacity(data.size()));
}

TEST(DecodeBase64, UndoesStandardEncodingWithBlanksAnywhere) {
  // Every byte value, with blanks inserted every 1 to 5 symbols.
  std::string plain;
  for (int i = 0; i < 256; ++i) plain += static_cast<char>(i);
  const std::string encoded = testing::encode_base64(plain);
  // 256 bytes are 85 groups of three and one byte over, so the encoded text ends in padding, which
  // is cut off here.
  EXPECT_EQ(decoded(encoded.substr(0, encoded.find('='))), plain);  // padding is optional
  for (std::size_t every = 1; every <= 5; ++every) {
    std::string spaced;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
      // At i = 0 the remainder is 0, so the text also starts with a blank. Odd steps alternate
      // space and newline; even steps insert spaces only. The padding gets blanks too.
      if (i % every == 0) spaced += " \n"[i % 2];
      spaced += encoded[i];
    }
    EXPECT_EQ(decoded(spaced), plain) << every;
  }
}

}  // namespace
}  // namespace orvane
