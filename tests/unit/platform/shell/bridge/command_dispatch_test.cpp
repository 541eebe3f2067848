/*
 * Checks how a command key is routed to a module's command or to the shell's handler, and the
 * error text when neither takes it. The dispatch helper builds a request that records its answer,
 * passes it to dispatch_command and returns what was recorded. A small probe module stands in for
 * real ones, except where the built-in modules are tested.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/shell/bridge/command_dispatch.h"
#include "platform/shell/bridge/module.h"
#include "test_request.h"

namespace {

using bridge_test::make_request;
using bridge_test::Recorded;
using platform::shell::InvokeAnswer;
using platform::shell::InvokeHandler;
using platform::shell::InvokeRequest;
using namespace platform::shell::bridge;

// Answers with the command name it was given, so a test can see which part of the key reached the
// module.
InvokeAnswer answer_command_name(const ModuleCall& call) { return std::string(call.command); }

constexpr std::array<ModuleCommand, 1> kProbeCommands{{{"echo", &answer_command_name}}};
const std::array<Module, 1> kProbeModules{{{"probe", kProbeCommands}}};

// Expects exactly one answer. The request lives in an inner scope, so its responder is dropped
// before the record is read.
InvokeAnswer dispatch(std::string command, std::span<const Module> modules,
                      const InvokeHandler& handler = {}) {
  auto sink = std::make_shared<Recorded>();
  {
    InvokeRequest request = make_request(std::move(command), nlohmann::json::object(), sink);
    dispatch_command(request, modules, handler);
  }
  EXPECT_EQ(sink->answers.size(), 1u);
  // A failed EXPECT does not stop the function, so an empty record must not be indexed.
  return sink->answers.empty() ? InvokeAnswer() : sink->answers[0];
}

TEST(CommandDispatch, ModuleCommandsAndTheirNotFoundTexts) {
  struct Case {
    const char* key;
    InvokeAnswer expected;
  };
  // The module name runs from `plugin:` to the first `|`, the command from there to the next one:
  // `plugin:probe|echo|more` runs `echo`. Without a bar the command is empty, hence the two spaces
  // in `Command  not found`. Module names are case-sensitive.
  const Case cases[] = {
      {"plugin:probe|echo", nlohmann::json("echo")},
      {"plugin:probe|echo|more", nlohmann::json("echo")},
      {"plugin:probe|close", std::unexpected(std::string("Command close not found"))},
      {"plugin:probe", std::unexpected(std::string("Command  not found"))},
      {"plugin:tray|new", std::unexpected(std::string("plugin tray not found"))},
      {"plugin:Probe|echo", std::unexpected(std::string("plugin Probe not found"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(dispatch(c.key, kProbeModules), c.expected);
  }
}

TEST(CommandDispatch, BuiltinModulesAnswerUnbuiltCommandsAndTheChannelFetch) {
  // The `tray` module does not exist, while `menu` and `window` do but lack the command asked for,
  // so the texts differ.
  EXPECT_EQ(dispatch("plugin:tray|new", builtin_modules()).error(), "plugin tray not found");
  EXPECT_EQ(dispatch("plugin:menu|new", builtin_modules()).error(), "Command new not found");
  EXPECT_EQ(dispatch("plugin:window|close", builtin_modules()).error(), "Command close not found");
  EXPECT_EQ(dispatch("plugin:__channel__|fetch", builtin_modules()).error(), "no such channel");
}

TEST(CommandDispatch, DeclinedOrUnhandledShellCommandIsNotFound) {
  // Returning false leaves the request to the dispatcher, which rejects it just as it does when
  // there is no handler.
  InvokeHandler decline = [](InvokeRequest&) { return false; };
  EXPECT_EQ(dispatch("vemra_app_ready", kProbeModules, decline).error(),
            "Command vemra_app_ready not found");
  EXPECT_EQ(dispatch("kifo_set_options", kProbeModules).error(),
            "Command kifo_set_options not found");
}

TEST(CommandDispatch, HandlerThatTakesTheRequestAnswersItself) {
  std::vector<std::string> seen;
  InvokeHandler take = [&seen](InvokeRequest& request) {
    seen.push_back(request.command);
    request.responder.resolve(true);
    // Returning true claims the request.
    return true;
  };
  EXPECT_EQ(dispatch("tts_available", kProbeModules, take), nlohmann::json(true));
  // Module keys never reach the handler.
  EXPECT_EQ(dispatch("plugin:probe|echo", kProbeModules, take), nlohmann::json("echo"));
  EXPECT_EQ(seen, std::vector<std::string>{"tts_available"});
}

}  // namespace
