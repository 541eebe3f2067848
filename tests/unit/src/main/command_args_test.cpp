/*
 * Pins how command arguments are read from an invoke payload, which is either JSON or raw bytes,
 * and the error texts that callers get to see. An argument reader takes the command, the payload
 * and a key, and gives back the value or a reason framed with both names. For the optional readers
 * an absent key and a null are an empty result, while the required reader reports both as errors.
 * The last tests cover the member lookup and the lookup of managed state by type.
 */
#include "platform/shell/command_args.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/shell/state_map.h"

#include "tests/unit/src/main/test_request.h"

namespace orvane {
namespace {

using nlohmann::json;
using platform::shell::ArgResult;
using platform::shell::json_object_get;
using platform::shell::read_managed_state;
using platform::shell::read_optional_f32_arg;
using platform::shell::read_optional_f64_arg;
using platform::shell::read_optional_string_arg;
using platform::shell::read_optional_u64;
using platform::shell::read_optional_u64_arg;
using platform::shell::read_string_arg;
using testing::bytes_payload;

// The bare reason, without the "invalid args" frame that the test adds in front. It spells out the
// command and the key, so it fits only tts_speak with text.
constexpr std::string_view kBytesReason =
    "command tts_speak expected a value for key text but the IPC call used a bytes payload";

TEST(ReadStringArg, ValueOrFramedError) {
  struct Case {
    std::string_view payload;
    // A plain string in the table is a successful read; a failure is wrapped in std::unexpected,
    // so an error text can't be mistaken for a value.
    ArgResult<std::string> expected;
  };
  // An array, a string or a null as the whole payload has no members, so it gives the same
  // "missing required key" as {}. A key that is there with a null is a type error instead. Keys
  // are case-sensitive: "Text" does not supply "text". Scalars are quoted in the message, while
  // arrays and objects are named only by their kind.
  const Case cases[] = {
      {R"({"text":"hello"})", "hello"},
      {R"({"text":""})", ""},
      {R"({})", std::unexpected("invalid args `text` for command `tts_speak`: command tts_speak "
                                "missing required key text")},
      {R"({"Text":"hello"})", std::unexpected("invalid args `text` for command `tts_speak`: "
                                              "command tts_speak missing required key text")},
      {R"(["hello"])", std::unexpected("invalid args `text` for command `tts_speak`: command "
                                       "tts_speak missing required key text")},
      {R"("hello")", std::unexpected("invalid args `text` for command `tts_speak`: command "
                                     "tts_speak missing required key text")},
      {R"(null)", std::unexpected("invalid args `text` for command `tts_speak`: command "
                                  "tts_speak missing required key text")},
      {R"({"text":5})", std::unexpected("invalid args `text` for command `tts_speak`: invalid "
                                        "type: integer `5`, expected a string")},
      {R"({"text":null})", std::unexpected("invalid args `text` for command `tts_speak`: "
                                           "invalid type: null, expected a string")},
      {R"({"text":true})", std::unexpected("invalid args `text` for command `tts_speak`: "
                                           "invalid type: boolean `true`, expected a string")},
      {R"({"text":1.5})", std::unexpected("invalid args `text` for command `tts_speak`: invalid "
                                          "type: floating point `1.5`, expected a string")},
      {R"({"text":["a"]})", std::unexpected("invalid args `text` for command `tts_speak`: "
                                            "invalid type: array, expected a string")},
      {R"({"text":{"a":1}})", std::unexpected("invalid args `text` for command `tts_speak`: "
                                              "invalid type: object, expected a string")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_string_arg("tts_speak", json::parse(c.payload), "text"), c.expected)
        << c.payload;
  }
}

// Raw bytes are an error for the optional readers too. They differ in this from a JSON array,
// which also has no keys but counts as "argument absent".
TEST(ReadStringArg, BytePayloadFailsEveryNamedArgument) {
  const platform::shell::InvokeBody bytes = bytes_payload();
  const std::string expected =
      "invalid args `text` for command `tts_speak`: " + std::string(kBytesReason);
  EXPECT_EQ(read_string_arg("tts_speak", bytes, "text"),
            ArgResult<std::string>(std::unexpected(expected)));
  // error() may be called only on a failed result, so these lines also rely on the read having
  // failed.
  EXPECT_EQ(read_optional_string_arg("tts_speak", bytes, "lang").error(),
            "invalid args `lang` for command `tts_speak`: command tts_speak expected a value "
            "for key lang but the IPC call used a bytes payload");
  EXPECT_EQ(read_optional_f32_arg("tts_speak", bytes, "rate").error(),
            "invalid args `rate` for command `tts_speak`: command tts_speak expected a value "
            "for key rate but the IPC call used a bytes payload");
  // For these two readers only the failure is checked, not its text.
  EXPECT_FALSE(read_optional_f64_arg("tts_speak", bytes, "width").has_value());
  EXPECT_FALSE(read_optional_u64_arg("tts_speak", bytes, "total").has_value());
}

TEST(ReadOptionalStringArg, AbsentAndNullAreNone) {
  struct Case {
    std::string_view payload;
    ArgResult<std::optional<std::string>> expected;
  };
  // [1,2] gives an empty optional here, where read_string_arg reports a missing key for such a
  // payload. A value of the wrong type is still an error: optional means that it may be absent,
  // not that it may be anything.
  const Case cases[] = {
      {R"({"lang":"fa-IR"})", std::optional<std::string>("fa-IR")},
      {R"({})", std::nullopt},
      {R"({"lang":null})", std::nullopt},
      {R"([1,2])", std::nullopt},
      {R"({"lang":5})", std::unexpected("invalid args `lang` for command `tts_speak`: invalid "
                                        "type: integer `5`, expected a string")},
      {R"({"lang":false})", std::unexpected("invalid args `lang` for command `tts_speak`: "
                                            "invalid type: boolean `false`, expected a string")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_optional_string_arg("tts_speak", json::parse(c.payload), "lang"), c.expected)
        << c.payload;
  }
}

// Works on a bare JSON value, so the reasons come without the frame that names the command and
// key.
TEST(ReadOptionalU64, JsonTypeDecides) {
  struct Case {
    std::string_view value;
    std::expected<std::optional<std::uint64_t>, std::string> expected;
  };
  // The stored JSON type counts, not the numeric value: 1.0 is whole but is parsed as floating
  // point and refused. -5 has the right type but is out of range, hence "invalid value" where the
  // others say "invalid type". 18446744073709551615 is 2^64 - 1, the largest value that fits.
  const Case cases[] = {
      {"null", std::nullopt},
      {"0", std::optional<std::uint64_t>(0)},
      {"5", std::optional<std::uint64_t>(5)},
      {"18446744073709551615", std::optional<std::uint64_t>(UINT64_MAX)},
      {"-5", std::unexpected("invalid value: integer `-5`, expected a non-negative integer")},
      {"1.5", std::unexpected("invalid type: floating point `1.5`, expected a non-negative "
                              "integer")},
      {"1.0", std::unexpected("invalid type: floating point `1.0`, expected a non-negative "
                              "integer")},
      {"\"5\"", std::unexpected("invalid type: string \"5\", expected a non-negative integer")},
      {"true", std::unexpected("invalid type: boolean `true`, expected a non-negative integer")},
      {"[5]", std::unexpected("invalid type: array, expected a non-negative integer")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_optional_u64(json::parse(c.value)), c.expected) << c.value;
  }
  using U64Result = std::expected<std::optional<std::uint64_t>, std::string>;
  // The parser stores non-negative integers as unsigned, so the table above never yields a
  // positive signed one. Building the JSON from an int64_t does, and 7 must be accepted in that
  // form as well.
  EXPECT_EQ(read_optional_u64(json(std::int64_t{7})), U64Result(std::optional<std::uint64_t>(7)));
  EXPECT_FALSE(read_optional_u64(json(std::int64_t{-1})).has_value());
}

TEST(ReadOptionalU64Arg, FramesTheReason) {
  struct Case {
    std::string_view payload;
    ArgResult<std::optional<std::uint64_t>> expected;
  };
  // The reasons are those of read_optional_u64, with the command and key put in front. The extra
  // "filename" member shows that other keys are ignored, even when the wanted one is absent.
  const Case cases[] = {
      {R"({"filename":"a.exe","total":1024})", std::optional<std::uint64_t>(1024)},
      {R"({"filename":"a.exe"})", std::nullopt},
      {R"({"total":null})", std::nullopt},
      {R"({"total":-5})", std::unexpected("invalid args `total` for command "
                                          "`vemra_update_begin`: invalid value: integer `-5`, "
                                          "expected a non-negative integer")},
      {R"({"total":1.5})", std::unexpected("invalid args `total` for command "
                                           "`vemra_update_begin`: invalid type: floating point "
                                           "`1.5`, expected a non-negative integer")},
      {R"({"total":"5"})", std::unexpected("invalid args `total` for command "
                                           "`vemra_update_begin`: invalid type: string \"5\", "
                                           "expected a non-negative integer")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_optional_u64_arg("vemra_update_begin", json::parse(c.payload), "total"),
              c.expected)
        << c.payload;
  }
}

// Integers widen to floating point here, although the unsigned reader refuses to go the other way.
TEST(ReadOptionalFloatArgs, AnyJsonNumber) {
  struct Case {
    std::string_view payload;
    ArgResult<std::optional<double>> expected;
  };
  // A width of 0 is a present value and must not come out as the empty optional that {} and null
  // give. Text is not converted, even when it spells a number.
  const Case cases[] = {
      {R"({"width":1000.5})", std::optional<double>(1000.5)},
      {R"({"width":100})", std::optional<double>(100.0)},
      {R"({"width":-3})", std::optional<double>(-3.0)},
      {R"({"width":0})", std::optional<double>(0.0)},
      {R"({})", std::nullopt},
      {R"({"width":null})", std::nullopt},
      {R"({"width":"100"})", std::unexpected("invalid args `width` for command "
                                             "`vemra_window_ctl`: invalid type: string \"100\", "
                                             "expected a number")},
      {R"({"width":true})", std::unexpected("invalid args `width` for command "
                                            "`vemra_window_ctl`: invalid type: boolean `true`, "
                                            "expected a number")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_optional_f64_arg("vemra_window_ctl", json::parse(c.payload), "width"),
              c.expected)
        << c.payload;
  }
}

TEST(ReadOptionalFloatArgs, RateAsFloat) {
  struct Case {
    std::string_view payload;
    ArgResult<std::optional<float>> expected;
  };
  // 1e300 fits a double but is far above the largest float, about 3.4e38. Such a rate becomes
  // infinity with its sign kept and is not an error, so code that uses the rate has to expect
  // infinities.
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {R"({"rate":2})", std::optional<float>(2.0f)},
      {R"({"rate":0.75})", std::optional<float>(0.75f)},
      {R"({"rate":-3})", std::optional<float>(-3.0f)},
      {R"({"rate":1e300})", std::optional<float>(inf)},
      {R"({"rate":-1e300})", std::optional<float>(-inf)},
      {R"({})", std::nullopt},
      {R"({"rate":null})", std::nullopt},
      {R"({"rate":"2"})", std::unexpected("invalid args `rate` for command `tts_speak`: "
                                          "invalid type: string \"2\", expected a number")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_optional_f32_arg("tts_speak", json::parse(c.payload), "rate"), c.expected)
        << c.payload;
  }
}

// A null pointer means "no such member", while a pointer to a JSON null means "there, but null".
// read_string_arg needs that difference for its two messages, "missing required key" and "invalid
// type: null".
TEST(JsonObjectGet, MembersOfObjectsOnly) {
  const json object = json::parse(R"({"a":1,"b":null})");
  ASSERT_NE(json_object_get(object, "a"), nullptr);
  EXPECT_EQ(*json_object_get(object, "a"), 1);
  ASSERT_NE(json_object_get(object, "b"), nullptr);
  EXPECT_TRUE(json_object_get(object, "b")->is_null());
  EXPECT_EQ(json_object_get(object, "A"), nullptr);
  // The array and the string below both contain the text "a" but have no members, so the lookup
  // must give a null pointer and not throw.
  EXPECT_EQ(json_object_get(json::parse(R"(["a"])"), "a"), nullptr);
  EXPECT_EQ(json_object_get(json("a"), "a"), nullptr);
}

// State is stored and found by its C++ type, so the test brings a type of its own; "slot" is just
// the name that the error message shows.
struct TestSlot {
  int value = 0;
};

TEST(ReadManagedState, FindsStateByTypeOrNamesFieldAndCommand) {
  platform::shell::StateMap state;
  // Has to run before the insert below: the same call succeeds once a TestSlot is in the map.
  auto missing = read_managed_state<TestSlot>(state, "slot", "vemra_update_begin");
  ASSERT_FALSE(missing.has_value());
  // Only the two names are required in the message, so its wording can change without breaking
  // this test.
  EXPECT_NE(missing.error().find("`slot`"), std::string::npos) << missing.error();
  EXPECT_NE(missing.error().find("vemra_update_begin"), std::string::npos) << missing.error();

  state.insert_if_absent(TestSlot{42});
  auto found = read_managed_state<TestSlot>(state, "slot", "vemra_update_begin");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ((*found)->value, 42);
  // TestSlot has no operator==, so this compares the handles: both lookups must lead to the same
  // stored object and not to equal copies.
  EXPECT_EQ(*found, state.get<TestSlot>());
}

}  // namespace
}  // namespace orvane
