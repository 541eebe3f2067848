/*
 * Checks how a suggested file name is reduced to one plain name, and how a number is added to make
 * it distinct.
 */
#include "platform/shell/downloads/download_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::shell::numbered_download_name;
using platform::shell::safe_download_name;

TEST(DownloadName, KeepsOnlyAPlainLastComponent) {
  // Only the text after the last slash is kept and its leading dots are removed, so
  // `../../.bashrc` gives `bashrc`; if nothing is left the name is `download`. Each control or
  // text-direction character becomes one `_`, even when it takes several bytes: c2 85 gives a
  // single one. Other UTF-8 text, such as a no-break space, is kept.
  const std::pair<std::string, std::string> cases[] = {
      {"report.pdf", "report.pdf"},
      {"report.pdf.desktop", "report.pdf.desktop"},
      {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},
      {"a/b/", "download"},
      {".hidden", "hidden"},
      {"...", "download"},
      {"..", "download"},
      {"", "download"},
      {"re\x01port\n.txt", "re_port_.txt"},
      {std::string("nul\0here", 8), "nul_here"},
      {"del\x7f", "del_"},
      {"caf\xc3\xa9 notes.txt", "caf\xc3\xa9 notes.txt"},
      {"back\\slash", "back\\slash"},
      {"c1\xc2\x85\xc2\x9f.txt", "c1__.txt"},
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
      {"report\xe2\x80\xaetxt.exe", "report_txt.exe"},
      {"\xe2\x81\xa6"
       "a\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c",
       "_a___"},
      {"\xe2\x80\x94"
       "dash",
       "\xe2\x80\x94"
       "dash"},
  };
  for (const auto& [suggested, safe] : cases) EXPECT_EQ(safe_download_name(suggested), safe);
}

TEST(DownloadName, NumberedBeforeTheExtension) {
  // Zero leaves the name alone. Otherwise the number goes before the last extension only.
  EXPECT_EQ(numbered_download_name("report.pdf", 0), "report.pdf");
  EXPECT_EQ(numbered_download_name("report.pdf", 1), "report (1).pdf");
  EXPECT_EQ(numbered_download_name("report.pdf.desktop", 2), "report.pdf (2).desktop");
  EXPECT_EQ(numbered_download_name("README", 3), "README (3)");
}

}  // namespace
