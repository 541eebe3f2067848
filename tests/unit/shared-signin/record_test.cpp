/*
 * Pins down how a shared sign-in record is created, checked, written as JSON and read back. Direct
 * tests cover the creating and writing ends, while two tables drive the reader: one feeds it
 * hand-written texts, the other writes records with doubtful field values and reads them again.
 * The second table also calls record_valid on the same record, so the reader and the check must
 * agree. Most texts are built around one 16-byte token, which leaves the feature under test as the
 * reason for a rejection.
 */
#include "shared-signin/src/record.h"

#include <gtest/gtest.h>

#include <string>

namespace signin {
namespace {

// This is the shortest length the checks accept. A case that appends a bad byte to it is therefore
// long enough, and fails for that byte alone.
const std::string kToken = "abcdefghijklmnop";  // 16 bytes

// Adds only the braces and escapes nothing, so a case can put malformed or duplicate members in
// the text exactly as given.
std::string record_object(const std::string& members) { return "{" + members + "}"; }

// Follows one record from create through to_json to from_json, with every field compared at the
// end.
TEST(SharedRecordTest, CreateWritesAndReadsBack) {
  const auto before = now_millis();
  const auto record = SharedRecord::create("user_1-A", "tok+/=.~_-" + kToken);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->v, 1);
  // The time comes from the clock inside create, so it can't be compared with a constant. Readings
  // taken before and after the call bound it instead.
  EXPECT_GE(record->updated_at, before);
  EXPECT_LE(record->updated_at, now_millis());

  const std::string text = record->to_json();
  // Comparing the whole text fixes the member order and the absence of spaces, which a round trip
  // alone would not notice.
  EXPECT_EQ(text, "{\"v\":1,\"user_id\":\"user_1-A\",\"refresh_token\":\"tok+/=.~_-" + kToken +
                      "\",\"updated_at\":" + std::to_string(record->updated_at) + "}");
  const auto back = SharedRecord::from_json(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->v, record->v);
  EXPECT_EQ(back->user_id, record->user_id);
  EXPECT_EQ(back->refresh_token, record->refresh_token);
  EXPECT_EQ(back->updated_at, record->updated_at);
}

// A refused value gives an empty result, not a record that fails later. Each refusal here breaks
// one rule: token length, empty user_id, a full stop in user_id, or a space in the token.
TEST(SharedRecordTest, CreateAppliesTheChecks) {
  EXPECT_FALSE(SharedRecord::create("user", "abcdefghijklmno"));  // 15 bytes
  EXPECT_FALSE(SharedRecord::create("", kToken));
  EXPECT_FALSE(SharedRecord::create("a.b", kToken));
  EXPECT_FALSE(SharedRecord::create("user", kToken + " "));
  // Both upper limits are inclusive: 64 bytes for user_id and 4096 for the token.
  EXPECT_TRUE(SharedRecord::create(std::string(64, 'u'), std::string(4096, 't')));
}

// The record is filled in directly, which bypasses the checks in create. to_json must write even
// values that the reader would refuse, such as v 7 or a token of one NUL byte.
TEST(SharedRecordTest, WriterEscapesExactly) {
  SharedRecord record{.v = 7,
                      .user_id = "q\"b\\s/\b\t\n\f\r\x01\x1f\x7f\xc3\xa9",
                      .refresh_token = std::string("\0", 1),
                      .updated_at = -42};
  EXPECT_EQ(record.to_json(),
            "{\"v\":7,\"user_id\":\"q\\\"b\\\\s/\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\xc3\xa9\","
            "\"refresh_token\":\"\\u0000\",\"updated_at\":-42}");
}

// The time is compared only for valid cases. Its default of 0 is also what the reader gives when
// the text has no updated_at, so such cases can omit it.
struct ReadCase {
  const char* name;
  std::string text;
  bool valid;
  std::int64_t updated_at = 0;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class RecordReadTest : public testing::TestWithParam<ReadCase> {};

// Every accepted text in the table must decode to v 1, user_id u1 and kToken, however it is
// spelled. A new valid case has to keep those values; only the time can vary.
TEST_P(RecordReadTest, ReadsOrRejects) {
  const auto& c = GetParam();
  const auto record = SharedRecord::from_json(c.text);
  // This has to be an ASSERT that compares both ways: an unexpected acceptance or refusal ends the
  // case before the fields are looked at.
  ASSERT_EQ(record.has_value(), c.valid) << c.text;
  if (record) {
    EXPECT_EQ(record->v, 1);
    EXPECT_EQ(record->user_id, "u1");
    EXPECT_EQ(record->refresh_token, kToken);
    EXPECT_EQ(record->updated_at, c.updated_at);
  }
}

// The three required members stand without braces, so a case can add members before or after them
// and then wrap the result with record_object.
const std::string kBase = "\"v\":1,\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\"";

// Known names are strict: a repeat fails even with an equal value, and null or a wrong type is
// refused. Unknown members are skipped but must still be valid JSON, so 1e400 passes and 01 fails.
// Two x members pass, as does a lone surrogate in an unknown string, though not in user_id. The v
// of 257 would become 1 if cut to eight bits. The 100000 nested arrays would exhaust the stack of
// a reader that recursed per level. The times cover both 64-bit limits and one step beyond each.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordReadTest,
    testing::Values(
        ReadCase{"full", record_object(kBase + ",\"updated_at\":5"), true, 5},
        ReadCase{"no_updated_at", record_object(kBase), true, 0},
        ReadCase{
            "any_order",
            "{\"updated_at\":9,\"refresh_token\":\"" + kToken + "\",\"user_id\":\"u1\",\"v\":1}",
            true, 9},
        ReadCase{"extra_scalar", record_object(kBase + ",\"x\":null"), true},
        ReadCase{"extra_nested",
                 record_object("\"deep\":{\"v\":2,\"a\":[[{\"user_id\":3}],{\"v\":[1.5]}]}," +
                               kBase + ",\"more\":[1,\"s\",true,{}]"),
                 true},
        ReadCase{"extra_repeated", record_object("\"x\":1,\"x\":2," + kBase), true},
        ReadCase{"duplicate_user_id_equal", record_object(kBase + ",\"user_id\":\"u1\""), false},
        ReadCase{"duplicate_v", record_object(kBase + ",\"v\":1"), false},
        ReadCase{"duplicate_updated_at",
                 record_object(kBase + ",\"updated_at\":1,\"updated_at\":1"), false},
        ReadCase{"name_case_differs", record_object(kBase + ",\"User_id\":\"x\""), true},
        ReadCase{"missing_v", "{\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\"}", false},
        ReadCase{"missing_token", "{\"v\":1,\"user_id\":\"u1\"}", false},
        ReadCase{"array_three", "[1,\"u1\",\"" + kToken + "\"]", true},
        ReadCase{"array_four", "[1,\"u1\",\"" + kToken + "\",-3]", true, -3},
        ReadCase{"array_five", "[1,\"u1\",\"" + kToken + "\",3,4]", false},
        ReadCase{"array_two", "[1,\"u1\"]", false},
        ReadCase{"array_nested_element", "[1,\"u1\",\"" + kToken + "\",[3]]", false},
        ReadCase{"array_wrong_type", "[\"1\",\"u1\",\"" + kToken + "\"]", false},
        ReadCase{"v_two",
                 record_object("\"v\":2,\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\""),
                 false},
        ReadCase{"v_float",
                 record_object("\"v\":1.0,\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\""),
                 false},
        ReadCase{"v_exponent",
                 record_object("\"v\":1e0,\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\""),
                 false},
        ReadCase{"v_257",
                 record_object("\"v\":257,\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\""),
                 false},
        ReadCase{"v_object",
                 record_object("\"v\":{},\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\""),
                 false},
        ReadCase{
            "v_null",
            record_object("\"v\":null,\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\""),
            false},
        ReadCase{
            "v_string",
            record_object("\"v\":\"1\",\"user_id\":\"u1\",\"refresh_token\":\"" + kToken + "\""),
            false},
        ReadCase{"user_id_escaped",
                 record_object("\"v\":1,\"user_id\":\"\\u0075\\u0031\",\"refresh_token\":\"" +
                               kToken + "\""),
                 true},
        ReadCase{"user_id_number",
                 record_object("\"v\":1,\"user_id\":1,\"refresh_token\":\"" + kToken + "\""),
                 false},
        ReadCase{"user_id_null",
                 record_object("\"v\":1,\"user_id\":null,\"refresh_token\":\"" + kToken + "\""),
                 false},
        ReadCase{"updated_at_negative",
                 record_object(kBase + ",\"updated_at\":-9223372036854775808"), true, INT64_MIN},
        ReadCase{"updated_at_max", record_object(kBase + ",\"updated_at\":9223372036854775807"),
                 true, INT64_MAX},
        ReadCase{"updated_at_minus_zero", record_object(kBase + ",\"updated_at\":-0"), true, 0},
        ReadCase{"updated_at_too_big", record_object(kBase + ",\"updated_at\":9223372036854775808"),
                 false},
        ReadCase{"updated_at_too_small",
                 record_object(kBase + ",\"updated_at\":-9223372036854775809"), false},
        ReadCase{"updated_at_huge",
                 record_object(kBase + ",\"updated_at\":123456789012345678901234"), false},
        ReadCase{"updated_at_string", record_object(kBase + ",\"updated_at\":\"5\""), false},
        ReadCase{"updated_at_fraction", record_object(kBase + ",\"updated_at\":5.5"), false},
        ReadCase{"updated_at_null", record_object(kBase + ",\"updated_at\":null"), false},
        ReadCase{"white_space_around", " \t\r\n" + record_object(kBase) + "\n \t\r", true},
        ReadCase{"trailing_text", record_object(kBase) + "x", false},
        ReadCase{"trailing_nul", record_object(kBase) + std::string(1, '\0'), false},
        ReadCase{"trailing_nul_then_text", record_object(kBase) + std::string("\0junk", 5), false},
        ReadCase{"nul_inside", "{" + kBase + std::string(1, '\0') + "}", false},
        ReadCase{"unknown_lone_high_surrogate", record_object(kBase + ",\"x\":\"\\ud800\""), true},
        ReadCase{"unknown_lone_low_surrogate", record_object("\"x\":[\"a\\udc00b\"]," + kBase),
                 true},
        ReadCase{"unknown_name_lone_surrogate", record_object(kBase + ",\"\\ud800\":1"), true},
        ReadCase{"unknown_number_beyond_double", record_object(kBase + ",\"x\":1e400"), true},
        ReadCase{"unknown_number_long",
                 record_object(kBase + ",\"x\":-" + std::string(400, '9') + ".5E-99999"), true},
        ReadCase{
            "unknown_deep",
            record_object(kBase + ",\"x\":" + std::string(100000, '[') + std::string(100000, ']')),
            true},
        ReadCase{"unknown_bad_number", record_object(kBase + ",\"x\":01"), false},
        ReadCase{"unknown_bad_escape", record_object(kBase + ",\"x\":\"\\x\""), false},
        ReadCase{"unknown_unclosed", record_object(kBase + ",\"x\":[1,"), false},
        ReadCase{"unknown_raw_control", record_object(kBase + ",\"x\":\"a\tb\""), false},
        ReadCase{
            "user_id_lone_surrogate",
            record_object("\"v\":1,\"user_id\":\"u\\ud800\",\"refresh_token\":\"" + kToken + "\""),
            false},
        ReadCase{"array_number_beyond_double", "[1,\"u1\",\"" + kToken + "\",1e400]", false},
        ReadCase{"trailing_second_value", record_object(kBase) + "{}", false},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBF" + record_object(kBase), false},
        ReadCase{"form_feed_is_not_space", "\f" + record_object(kBase), false},
        ReadCase{"empty", "", false}, ReadCase{"only_space", "  ", false},
        ReadCase{"string_value", "\"x\"", false}, ReadCase{"number_value", "1", false},
        ReadCase{"null_value", "null", false}, ReadCase{"true_value", "true", false},
        ReadCase{"unclosed", "{" + kBase, false}, ReadCase{"empty_object", "{}", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The valid flag is the expected answer both for the direct check and for reading the written
// text.
struct CheckCase {
  const char* name;
  std::string user_id;
  std::string token;
  bool valid;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class RecordCheckTest : public testing::TestWithParam<CheckCase> {};

// Tests each rule by two routes that must agree. The writer escapes what it must, so the text
// stays well-formed and the refusal comes from the field check: a newline in the token is written
// as \n, which is legal JSON, and the decoded byte is then refused.
TEST_P(RecordCheckTest, AppliesChecksOnRead) {
  const auto& c = GetParam();
  const SharedRecord record{.v = 1, .user_id = c.user_id, .refresh_token = c.token};
  EXPECT_EQ(record_valid(record), c.valid);
  EXPECT_EQ(SharedRecord::from_json(record.to_json()).has_value(), c.valid);
}

// Lengths are tested in pairs on either side of each limit: 64 and 65 for user_id, 15 and 16, then
// 4096 and 4097 for the token. A user_id takes letters, digits, hyphen and underscore; the token
// also takes + . / = and ~. Bad bytes follow a full kToken, so length can't be the cause of the
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordCheckTest,
    testing::Values(CheckCase{"user_id_64", std::string(64, 'a'), kToken, true},
                    CheckCase{"user_id_65", std::string(65, 'a'), kToken, false},
                    CheckCase{"user_id_empty", "", kToken, false},
                    CheckCase{"user_id_full_stop", "a.b", kToken, false},
                    CheckCase{"user_id_space", "a b", kToken, false},
                    CheckCase{"user_id_all_kinds", "AZaz09-_", kToken, true},
                    CheckCase{"token_16", "u", std::string(16, 't'), true},
                    CheckCase{"token_4096", "u", std::string(4096, 't'), true},
                    CheckCase{"token_15", "u", std::string(15, 't'), false},
                    CheckCase{"token_4097", "u", std::string(4097, 't'), false},
                    CheckCase{"token_space", "u", kToken + " x", false},
                    CheckCase{"token_comma", "u", kToken + ",", false},
                    CheckCase{"token_non_ascii", "u", kToken + "\xc3\xa9", false},
                    CheckCase{"token_newline", "u", kToken + "\n", false},
                    CheckCase{"token_all_symbols", "u", kToken + "+-./=_~", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The other fields are valid, so v alone decides, one step below and one above the accepted value.
TEST(SharedRecordTest, VersionMustBeOne) {
  EXPECT_FALSE(record_valid({.v = 0, .user_id = "u", .refresh_token = kToken}));
  EXPECT_FALSE(record_valid({.v = 2, .user_id = "u", .refresh_token = kToken}));
}

// The empty string passes because this function looks only at bytes; the minimum length is a
// separate rule that record_valid applies.
TEST(TokenCharsetTest, AcceptsOnlyTheTokenBytes) {
  EXPECT_TRUE(token_charset_ok(""));
  EXPECT_TRUE(token_charset_ok("AZaz09+-./=_~"));
  // The bad byte comes after two good ones, so a test of the first byte alone would not be enough.
  // The cast makes a failure print 0x80 as 128 and not as a negative number.
  for (const char c : std::string(" ,:;\"'\\!@#$%^&*()[]{}<>?|`\t\x7f\x80\xff"))
    EXPECT_FALSE(token_charset_ok(std::string("ab") + c)) << int(static_cast<unsigned char>(c));
}

}  // namespace
}  // namespace signin
