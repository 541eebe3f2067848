#include "src/main/script_literal.h"

#include <gtest/gtest.h>

#include "src/main/init_script.h"

namespace orvane {
namespace {

using namespace std::string_literals;

TEST(ScriptLiteral, EscapesWhatWouldNotReadBackAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"", R"("")"},
      {"https://app.example/x?a=1&b=2#f", R"("https://app.example/x?a=1&b=2#f")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"it's", R"("it's")"},
      {"a\tb\rc\nd", R"("a\tb\rc\nd")"},
      {"nul\0end"s, R"("nul\0end")"},
      {"nul\x00"
       "7"s,
       R"("nul\u{0}7")"},  // \07 would be an octal escape
      {"\u00a0", R"("\u{a0}")"},
      {"\u2028\u2029", R"("\u{2028}\u{2029}")"},
      {"\u3000\u2009 ", R"("\u{3000}\u{2009} ")"},              // every space but U+0020
      {"e\u0301", R"("e\u{301}")"},                             // combining acute accent (Mn)
      {"\u20dd", R"("\u{20dd}")"},                              // enclosing circle (Me)
      {"\x01\x7f", R"("\u{1}\u{7f}")"},                         // controls
      {"\u200b\u200d\ufeff", R"("\u{200b}\u{200d}\u{feff}")"},  // format characters
      {"\ue000\U000F0000", R"("\u{e000}\u{f0000}")"},           // private use
      {"\U000E0080\uFFFF", R"("\u{e0080}\u{ffff}")"},           // unassigned
      {"\u0627\u0648\u0631\u0648\u0627\u0646", "\"\u0627\u0648\u0631\u0648\u0627\u0646\""},
      {"\u00e9\u4e2d\U0001F600", "\"\u00e9\u4e2d\U0001F600\""},  // printable non-ASCII
      {"bad\xff"
       "byte",
       R"("bad\u{fffd}byte")"},
  };
  for (const auto& [text, literal] : cases) {
    EXPECT_EQ(script_literal(text), literal) << literal;
  }
}

TEST(InitScript, SetsTheGlobalsThenAppendsThePageScript) {
  const std::string script = main_init_script("https://app.example/a\"b", "fa");
  const std::string globals =
      "window.__QX_PANEL_URL=\"https://app.example/a\\\"b\";\nwindow.__QX_BOOT_LANG=\"fa\";\n";
  ASSERT_TRUE(script.starts_with(globals));
  EXPECT_EQ(script.substr(globals.size()), page_script());
  EXPECT_FALSE(page_script().empty());

  EXPECT_TRUE(main_init_script("x", "").starts_with(
      "window.__QX_PANEL_URL=\"x\";\nwindow.__QX_BOOT_LANG=\"\";\n"));
}

TEST(InitScript, PanelScriptHasTheAddressButNoBootLanguage) {
  const std::string script = panel_init_script("https://app.example/app/p?a=1&b=\\");
  const std::string globals = "window.__QX_PANEL_URL=\"https://app.example/app/p?a=1&b=\\\\\";\n";
  ASSERT_TRUE(script.starts_with(globals));
  EXPECT_EQ(script.substr(globals.size()), page_script());
}

}  // namespace
}  // namespace orvane
