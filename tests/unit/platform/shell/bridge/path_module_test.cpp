/*
 * Checks path handling in three layers: the POSIX path functions, the lookup of base directories,
 * and the `path` module that offers them to pages. The first two are called directly with tables
 * of inputs and results. The module tests go through dispatch_command with the built-in modules,
 * so they also cover how arguments are read and how errors are worded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/shell/bridge/base_directory.h"
#include "platform/shell/bridge/command_dispatch.h"
#include "platform/shell/bridge/posix_path.h"
#include "test_request.h"

namespace {

using namespace platform::shell::bridge;
using platform::shell::InvokeAnswer;
using platform::shell::InvokeBody;

// A `..` cancels the name before it, is kept at the start of a relative path and is dropped at the
// root. In `../a/../../b` the first `..` stays, the second cancels `a` and the third stays, giving
// `../../b`. A trailing slash survives, so `a/..` gives `.` but `a/../` gives `./`.
TEST(PosixPath, Normalize) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},
      {".", "."},
      {"./", "./"},
      {"/", "/"},
      {"//", "/"},
      {"/..", "/"},
      {"/../a", "/a"},
      {"a/../..", ".."},
      {"../a/../../b", "../../b"},
      {"a//b/./c/", "a/b/c/"},
      {"/a/b/../c", "/a/c"},
      {"a/..", "."},
      {"a/../", "./"},
      {"/a/b/..", "/a"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(normalize_path(in), out) << in;
}

TEST(PosixPath, JoinAndResolve) {
  using Parts = std::vector<std::string>;
  // No parts, or only empty ones, give the current directory rather than an empty string.
  EXPECT_EQ(join_paths(Parts{}), ".");
  EXPECT_EQ(join_paths(Parts{"", ""}), ".");
  EXPECT_EQ(join_paths(Parts{"/a", "b", "../c"}), "/a/c");
  // Joining does not restart at an absolute part, unlike resolving, where `/y` after `/x` discards
  // `/x`.
  EXPECT_EQ(join_paths(Parts{"a", "/b"}), "a/b");
  EXPECT_EQ(join_paths(Parts{"a/", "", "b/"}), "a/b/");

  // Resolving starts from the given working directory and uses it only when no part is absolute.
  // Unlike joining, it drops the trailing slash: `a` and `b/` give `/cwd/a/b`.
  EXPECT_EQ(resolve_paths(Parts{}, "/cwd"), "/cwd");
  EXPECT_EQ(resolve_paths(Parts{"a", "b/"}, "/cwd"), "/cwd/a/b");
  EXPECT_EQ(resolve_paths(Parts{"/x", "/y", "z"}, "/cwd"), "/y/z");
  // Three steps up from the two-level `/cwd/d` stop at the root.
  EXPECT_EQ(resolve_paths(Parts{"../../.."}, "/cwd/d"), "/");
  EXPECT_EQ(resolve_paths(Parts{"/a", ""}, "/cwd"), "/a");
}

TEST(PosixPath, DirnameBasenameExtname) {
  struct Case {
    const char* path;
    const char* dirname;
    // No value means the path has no last name at all, as with `/`. An empty extname means there
    // is a name but no extension.
    std::optional<std::string> basename;
    std::optional<std::string> extname;
  };
  // Only the last dot counts, so `b.tar.gz` has `.gz`. A dot that starts the name begins no
  // extension, so `.bashrc` has none, while `file.` has the extension `.`. Trailing and repeated
  // slashes are skipped: `/a/b/` has the name `b` in `/a`.
  const Case cases[] = {
      {"/a/b/index.html", "/a/b", "index.html", ".html"},
      {"/a/b/", "/a", "b", ""},
      {"/a//b", "/a", "b", ""},
      {"a", ".", "a", ""},
      {"a/b.tar.gz", "a", "b.tar.gz", ".gz"},
      {".bashrc", ".", ".bashrc", ""},
      {"x/file.", "x", "file.", "."},
      {"x/..", "x", "..", ""},
      {"/a", "/", "a", ""},
      {"/", "/", std::nullopt, std::nullopt},
      {"", ".", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path_dirname(c.path), c.dirname);
    EXPECT_EQ(path_basename(c.path), c.basename);
    EXPECT_EQ(path_extname(c.path), c.extname);
  }
  // The given ending is removed only if the name ends with it and something is left: `index.html`
  // becomes `index`, but `.html` stays whole.
  EXPECT_EQ(path_basename("/a/index.html", ".html"), "index");
  EXPECT_EQ(path_basename("/a/.html", ".html"), ".html");
  EXPECT_EQ(path_basename("/a/index.html", "x"), "index.html");
  EXPECT_TRUE(is_absolute_path("/a"));
  EXPECT_FALSE(is_absolute_path("a/b"));
  EXPECT_FALSE(is_absolute_path(""));
}

TEST(BaseDirectory, XdgDirectoriesAndTheApplicationsOwn) {
  // Fields not set here, such as the one for videos, keep their defaults; the loop of unknown
  // directories below relies on that.
  DirectoryEnvironment env;
  env.home = "/home/u";
  env.config_home = "/home/u/.config";
  env.data_home = "/home/u/.local/share";
  env.cache_home = "/home/u/.cache";
  env.temp_dir = "/tmp";
  env.executable_home = "/home/u/.local/bin";
  env.download = "/home/u/Downloads";
  const std::string id = "io.example.app";
  // The application's own directories add the identifier to the matching base directory, and logs
  // go one level deeper, into `logs`. AppData and AppLocalData give the same path. The font
  // directory is derived from the data directory.
  const std::pair<BaseDirectory, const char*> cases[] = {
      {BaseDirectory::AppConfig, "/home/u/.config/io.example.app"},
      {BaseDirectory::AppData, "/home/u/.local/share/io.example.app"},
      {BaseDirectory::AppLocalData, "/home/u/.local/share/io.example.app"},
      {BaseDirectory::AppCache, "/home/u/.cache/io.example.app"},
      {BaseDirectory::AppLog, "/home/u/.local/share/io.example.app/logs"},
      {BaseDirectory::Config, "/home/u/.config"},
      {BaseDirectory::Data, "/home/u/.local/share"},
      {BaseDirectory::Cache, "/home/u/.cache"},
      {BaseDirectory::Home, "/home/u"},
      {BaseDirectory::Temp, "/tmp"},
      {BaseDirectory::Download, "/home/u/Downloads"},
      {BaseDirectory::Font, "/home/u/.local/share/fonts"},
      {BaseDirectory::Executable, "/home/u/.local/bin"},
  };
  for (auto [directory, path] : cases) {
    // The lookup takes a plain integer, so it must also cope with numbers that match no
    // enumerator, as the loop below checks.
    EXPECT_EQ(resolve_base_directory(static_cast<std::int64_t>(directory), env, id), path) << path;
  }
  // Not set up on this system, no such directory here, or no such number.
  for (std::int64_t unknown : {static_cast<std::int64_t>(BaseDirectory::Runtime),
                               static_cast<std::int64_t>(BaseDirectory::Resource),
                               static_cast<std::int64_t>(BaseDirectory::Video), std::int64_t(0),
                               std::int64_t(24), std::int64_t(-1)}) {
    EXPECT_EQ(resolve_base_directory(unknown, env, id).error(), "unknown path") << unknown;
  }
}

// Runs one command of the built-in `path` module and returns its answer. No shell handler is
// passed, as a `plugin:` key is settled by the modules.
InvokeAnswer call_path(std::string command, InvokeBody payload) {
  auto sink = std::make_shared<bridge_test::Recorded>();
  {
    auto request = bridge_test::make_request("plugin:path|" + command, std::move(payload), sink);
    dispatch_command(request, builtin_modules(), {});
  }
  EXPECT_EQ(sink->answers.size(), 1u);
  // With no answer recorded, at() throws instead of reading past the end.
  return sink->answers.at(0);
}

TEST(PathModule, CommandsReadTheirArguments) {
  using nlohmann::json;
  EXPECT_EQ(call_path("basename", json{{"path", "/a/b.txt"}, {"ext", ".txt"}}), json("b"));
  // A null `ext` counts as not given, whereas a value of another type is an error, as the next
  // test shows.
  EXPECT_EQ(call_path("basename", json{{"path", "/a/b.txt"}, {"ext", nullptr}}), json("b.txt"));
  EXPECT_EQ(call_path("dirname", json{{"path", "/a/b.txt"}}), json("/a"));
  EXPECT_EQ(call_path("extname", json{{"path", "/a/b.txt"}}), json(".txt"));
  EXPECT_EQ(call_path("is_absolute", json{{"path", "a"}}), json(false));
  EXPECT_EQ(call_path("normalize", json{{"path", "/a/./b/../c"}}), json("/a/c"));
  EXPECT_EQ(call_path("join", json{{"paths", {"a", "b"}}}), json("a/b"));
  EXPECT_EQ(call_path("resolve", json{{"paths", {"/r", "s"}}}), json("/r/s"));
  // The missing value of path_basename becomes a rejection here, since `/` has no last name.
  EXPECT_EQ(call_path("basename", json{{"path", "/"}}).error(), "the path has no file name");
}

TEST(PathModule, ArgumentErrors) {
  using nlohmann::json;
  // Each text names the argument and the command, then the reason. An array payload has no keys,
  // so it reports a missing key, while a bytes payload gets a text of its own. For a list, the
  // type of a bad element is reported: `["a", null]` complains about the null. The calls run while
  // the table is built, before the loop compares anything.
  const std::pair<InvokeAnswer, const char*> cases[] = {
      {call_path("basename", json::object()),
       "invalid args `path` for command `basename`: command basename missing required key path"},
      {call_path("dirname", json{{"path", 5}}),
       "invalid args `path` for command `dirname`: invalid type: integer `5`, expected a string"},
      {call_path("dirname", json::array({"/a"})),
       "invalid args `path` for command `dirname`: command dirname missing required key path"},
      {call_path("normalize", std::vector<std::uint8_t>{1, 2}),
       "invalid args `path` for command `normalize`: command normalize expected a value for key "
       "path but the IPC call used a bytes payload"},
      {call_path("join", json{{"paths", "a"}}),
       "invalid args `paths` for command `join`: invalid type: string \"a\", expected a list of "
       "strings"},
      {call_path("join", json{{"paths", {"a", nullptr}}}),
       "invalid args `paths` for command `join`: invalid type: null, expected a string"},
      {call_path("basename", json{{"path", "a"}, {"ext", true}}),
       "invalid args `ext` for command `basename`: invalid type: boolean `true`, expected a "
       "string"},
      {call_path("resolve_directory", json{{"directory", 1.5}}),
       "invalid args `directory` for command `resolve_directory`: invalid type: floating point "
       "`1.5`, expected an integer"},
  };
  for (const auto& [answer, text] : cases) {
    // Reading error() is valid only when there is no value, so this check has to stop the test.
    ASSERT_FALSE(answer.has_value()) << text;
    EXPECT_EQ(answer.error(), text);
  }
}

}  // namespace
