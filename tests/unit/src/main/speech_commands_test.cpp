// The speech commands against a fake `which` and a fake `spd-say`, the only programs on
// PATH, which log their argument vectors and where their standard streams lead.
#include "src/main/speech_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "src/main/invoke_handler.h"
#include "tests/unit/platform/common/zombie_children.h"
#include "tests/unit/src/main/env_guard.h"
#include "tests/unit/src/main/repeated_text.h"
#include "tests/unit/src/main/test_request.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::shell::InvokeAnswer;
using Argv = std::vector<std::string>;
using testing::repeated;

// Logs one record per run: the program's name, its arguments, then where fds 0-2 lead;
// fields end with \037, records with \036, written at once so that records of programs
// running side by side do not mix.
constexpr std::string_view kLogger = R"sh(PATH=/usr/bin:/bin
record=$(printf '%s\037' "$(basename "$0")" "$@" \
  "$(readlink /proc/$$/fd/0)" "$(readlink /proc/$$/fd/1)" "$(readlink /proc/$$/fd/2)")
printf '%s\036' "$record" >> "$VEMRA_TEST_SPEECH_LOG"
)sh";
// Finds spd-say only when it is beside this script, like `which` on a PATH of that folder.
constexpr std::string_view kFakeWhich = "[ -x \"$(dirname \"$0\")/$1\" ]\n";

// Answers as text, so that a failure shows them: "ok <json>" or "error <text>".
std::string shown(const InvokeAnswer& answer) {
  return answer ? "ok " + answer->dump() : "error " + answer.error();
}

struct LoggedRun {
  Argv argv;  // program name first
  std::string in, out, err;
};

std::string own_stream(int fd) {
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

class FakeSpeech : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vemra-speech-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    log_ = dir_ / "log";
    fs::create_directory(dir_ / "bin");
    write_program("which", std::string(kLogger) + std::string(kFakeWhich));
    install_engine();
    env_.set("PATH", (dir_ / "bin").string());
    env_.set("VEMRA_TEST_SPEECH_LOG", log_.string());
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write_program(const std::string& name, const std::string& body) {
    const fs::path path = dir_ / "bin" / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
  }
  void install_engine() { write_program("spd-say", std::string(kLogger)); }
  void remove_engine() { fs::remove(dir_ / "bin" / "spd-say"); }

  std::vector<LoggedRun> runs() const {
    std::ifstream in(log_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<LoggedRun> out;
    std::string record;
    while (std::getline(text, record, '\036')) {
      std::vector<std::string> fields;
      std::stringstream parts(record);
      for (std::string field; std::getline(parts, field, '\037');) fields.push_back(field);
      LoggedRun run;
      run.err = fields.back(), fields.pop_back();
      run.out = fields.back(), fields.pop_back();
      run.in = fields.back(), fields.pop_back();
      run.argv = std::move(fields);
      out.push_back(std::move(run));
    }
    return out;
  }
  // The speaking process is not waited for: waits until `count` runs are logged.
  std::vector<LoggedRun> wait_for_runs(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (runs().size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return runs();
  }
  void clear_log() { fs::remove(log_); }

  static std::string call(const std::string& command, platform::shell::InvokeBody payload) {
    auto recorder = std::make_shared<testing::AnswerRecorder>();
    auto request = testing::make_request(command, std::move(payload), recorder);
    EXPECT_TRUE(invoke_handler(request)) << command;
    auto answers = recorder->answers();
    EXPECT_EQ(answers.size(), 1u) << command;
    return answers.empty() ? "none" : shown(answers[0].answer);
  }
  static std::string call_json(const std::string& command, std::string_view payload) {
    return call(command, json::parse(payload));
  }

  void expect_probe(const LoggedRun& run) const {
    EXPECT_EQ(run.argv, (Argv{"which", "spd-say"}));
    EXPECT_EQ(run.in, own_stream(0));
    EXPECT_EQ(run.out, "/dev/null");
    EXPECT_EQ(run.err, "/dev/null");
  }
  void expect_interrupt(const LoggedRun& run) const {
    EXPECT_EQ(run.argv, (Argv{"spd-say", "-C"}));
    EXPECT_EQ(run.in, own_stream(0));
    EXPECT_EQ(run.out, own_stream(1));
    EXPECT_EQ(run.err, own_stream(2));
  }

  fs::path dir_;
  fs::path log_;
  testing::EnvGuard env_;
};

const std::string kNull = "ok null";

TEST_F(FakeSpeech, SpeakLooksUpInterruptsThenStartsTheEngine) {
  const struct {
    json payload;
    Argv speaking;  // after "spd-say"
  } cases[] = {
      {{{"text", "salam"}}, {"-r", "0", "--", "salam"}},
      {{{"text", "salam"}, {"lang", nullptr}, {"rate", nullptr}}, {"-r", "0", "--", "salam"}},
      {{{"text", "salam"}, {"lang", "fa-IR"}}, {"-r", "0", "-l", "fa", "--", "salam"}},
      {{{"text", "hi"}, {"lang", "en_US"}, {"rate", 1.5}}, {"-r", "50", "-l", "en", "--", "hi"}},
      {{{"text", "hallo"}, {"lang", "de"}, {"rate", 2}}, {"-r", "100", "-l", "de", "--", "hallo"}},
      {{{"text", "x"}, {"lang", ""}, {"rate", 0.75}}, {"-r", "-25", "-l", "", "--", "x"}},
      {{{"text", "x"}, {"lang", "-x"}, {"rate", -3}}, {"-r", "-90", "-l", "", "--", "x"}},
      {{{"text", "x"}, {"rate", 1e300}}, {"-r", "100", "--", "x"}},
      {{{"text", "  two words "}}, {"-r", "0", "--", "  two words "}},
      {{{"text", "-C --help"}}, {"-r", "0", "--", "-C --help"}},
      {{{"text", repeated("ش", 500)}}, {"-r", "0", "--", repeated("ش", 400)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.dump());
    clear_log();
    EXPECT_EQ(call("tts_speak", c.payload), kNull);
    const auto logged = wait_for_runs(3);
    ASSERT_EQ(logged.size(), 3u);
    expect_probe(logged[0]);
    expect_interrupt(logged[1]);
    Argv expected = {"spd-say"};
    expected.insert(expected.end(), c.speaking.begin(), c.speaking.end());
    EXPECT_EQ(logged[2].argv, expected);
    EXPECT_EQ(logged[2].in, own_stream(0));
    EXPECT_EQ(logged[2].out, "/dev/null");
    EXPECT_EQ(logged[2].err, "/dev/null");
  }
}

TEST_F(FakeSpeech, BlankTextRunsNothingAfterTheLookUp) {
  for (const std::string& text :
       {std::string(), std::string("   "), std::string(" \t\n\r\v\f"),
        std::string("\u00a0\u3000\u2028\u0085"), repeated(" ", 400) + "words",
        repeated("\u3000", 400) + "words"}) {
    clear_log();
    EXPECT_EQ(call("tts_speak", json{{"text", text}}), kNull) << text;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto logged = runs();
    ASSERT_EQ(logged.size(), 1u) << text;
    expect_probe(logged[0]);
  }
}

TEST_F(FakeSpeech, ArgumentErrorsComeBeforeAnyProcess) {
  const struct {
    std::string_view payload;
    std::string_view error;
  } cases[] = {
      {"{}",
       "invalid args `text` for command `tts_speak`: command tts_speak missing required key text"},
      {R"({"text":null})",
       "invalid args `text` for command `tts_speak`: invalid type: null, expected a string"},
      {R"({"text":"a","lang":["fa"]})",
       "invalid args `lang` for command `tts_speak`: invalid type: array, expected a string"},
      {R"({"text":"a","rate":"1.5"})",
       "invalid args `rate` for command `tts_speak`: invalid type: string \"1.5\", expected a "
       "number"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json("tts_speak", c.payload), "error " + std::string(c.error));
  }
  EXPECT_EQ(call("tts_speak", testing::bytes_payload()),
            "error invalid args `text` for command `tts_speak`: command tts_speak expected a "
            "value for key text but the IPC call used a bytes payload");
  EXPECT_TRUE(runs().empty());
}

TEST_F(FakeSpeech, NulInAnArgumentIsTheSystemsErrorAfterTheInterrupt) {
  for (const json& payload : {json{{"text", std::string("a\0b", 3)}},
                              json{{"text", "a"}, {"lang", std::string("fa\0", 3)}}}) {
    clear_log();
    EXPECT_EQ(call("tts_speak", payload), "error Invalid argument");
    const auto logged = runs();
    ASSERT_EQ(logged.size(), 2u);
    expect_probe(logged[0]);
    expect_interrupt(logged[1]);
  }
}

TEST_F(FakeSpeech, StopInterruptsWhateverThePayload) {
  const platform::shell::InvokeBody payloads[] = {json::object(), json::parse("[1]"),
                                                  testing::bytes_payload()};
  for (const auto& payload : payloads) {
    clear_log();
    EXPECT_EQ(call("tts_stop", payload), kNull);
    const auto logged = runs();
    ASSERT_EQ(logged.size(), 2u);
    expect_probe(logged[0]);
    expect_interrupt(logged[1]);
  }
}

TEST_F(FakeSpeech, WithoutAnEngineOnlyTheLookUpRuns) {
  remove_engine();
  const std::string no_engine = "error no tts backend";
  EXPECT_EQ(call_json("tts_speak", R"({"text":"salam"})"), no_engine);
  EXPECT_EQ(call_json("tts_speak", R"({"text":""})"), no_engine);
  EXPECT_EQ(call_json("tts_stop", "{}"), kNull);
  const auto logged = runs();
  ASSERT_EQ(logged.size(), 3u);
  for (const LoggedRun& run : logged) expect_probe(run);

  // No `which` at all: the same answers, nothing logged.
  fs::remove(dir_ / "bin" / "which");
  clear_log();
  EXPECT_EQ(call_json("tts_speak", R"({"text":"salam"})"), no_engine);
  EXPECT_EQ(call_json("tts_stop", "{}"), kNull);
  EXPECT_FALSE(find_speech_engine());
  EXPECT_TRUE(runs().empty());
}

// The only test of tts_available: its result is kept for the life of the process.
TEST_F(FakeSpeech, AvailabilityIsProbedOnceWhileSpeakAndStopLookEachTime) {
  remove_engine();
  EXPECT_EQ(call("tts_available", testing::bytes_payload()), "ok false");
  ASSERT_EQ(runs().size(), 1u);
  expect_probe(runs()[0]);

  install_engine();
  clear_log();
  EXPECT_EQ(call_json("tts_available", "{}"), "ok false");
  EXPECT_TRUE(runs().empty());
  EXPECT_EQ(call_json("tts_speak", R"({"text":"salam"})"), kNull);
  EXPECT_EQ(wait_for_runs(3).size(), 3u);
  EXPECT_EQ(call_json("tts_available", "[]"), "ok false");
  EXPECT_EQ(runs().size(), 3u);
}

TEST_F(FakeSpeech, ManySpeakersLeaveNoZombie) {
  constexpr std::size_t kSpeaks = 100;
  for (std::size_t i = 0; i < kSpeaks; ++i) {
    ASSERT_EQ(call("tts_speak", json{{"text", "word " + std::to_string(i)}}), kNull);
  }
  const auto logged = wait_for_runs(3 * kSpeaks);
  std::size_t speaking = 0;
  for (const LoggedRun& run : logged) speaking += run.argv.size() == 5;
  EXPECT_EQ(speaking, kSpeaks);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (platform::common::testing::zombie_children() > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(platform::common::testing::zombie_children(), 0);
}

}  // namespace
}  // namespace orvane
