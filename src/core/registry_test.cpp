/*
 * Checks the INI parser and the registry wrapper. Set changes only the named line and keeps
 * comments, blank lines and other sections. Names and values that cannot be written as one line
 * are refused. Random bytes always parse and format to a fixed point. The registry file goes under
 * XDG_CONFIG_HOME when that variable is set.
 */
#include "core/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <random>

#include "core/ini_file.h"
#include "testing/temp_dir.h"

namespace vondrel::core {
namespace {

TEST(IniFile, SetKeepsOtherLinesAndSections) {
  IniFile ini;
  ini.Parse("; comment\r\n[Other]\nDataDir=x\n\n[software\\vondrel]\n datadir = /old/\nKeep=1\n");
  // The section name matches regardless of case and spaces around the key are dropped, but the
  // value keeps its leading space.
  EXPECT_EQ(ini.Get("Software\\Vondrel", "DataDir"), " /old/");
  ASSERT_TRUE(ini.Set("Software\\Vondrel", "DataDir", "/new/"));
  // The CRLF line ending comes back as LF, and the rewritten line keeps the key's spelling from
  // the file while losing the spaces around it.
  EXPECT_EQ(ini.Format(), "; comment\n[Other]\nDataDir=x\n\n[software\\vondrel]\ndatadir=/new/\nKeep=1\n");
  EXPECT_EQ(ini.Get("Other", "DataDir"), "x");
  EXPECT_EQ(ini.Get("Missing", "DataDir"), std::nullopt);
}

TEST(IniFile, RefusesLineBreaksAndBadNames) {
  IniFile ini;
  EXPECT_FALSE(ini.Set("S", "K", "a\nb"));
  EXPECT_FALSE(ini.Set("S", "K=", "v"));
  EXPECT_FALSE(ini.Set("S]", "K", "v"));
  EXPECT_FALSE(ini.Set("S", "", "v"));
  // Each refused Set leaves nothing behind, so the formatted text is still empty.
  EXPECT_EQ(ini.Format(), "");
  ASSERT_TRUE(ini.Set("S", "K", "a=b"));
  IniFile back;
  back.Parse(ini.Format());
  // An '=' inside a value survives formatting and parsing back.
  EXPECT_EQ(back.Get("S", "K"), "a=b");
}

// The file is the user's to edit: any bytes parse, and a parsed file formats
// to a text that parses back to itself.
TEST(IniFile, AnyBytesRoundTripStably) {
  // A fixed seed makes every run test the same 3000 texts.
  std::mt19937 rng(7);
  const char alphabet[] = "[]=;#\r\n \tkK\x00\xff";
  for (int i = 0; i < 3000; ++i) {
    std::string text(rng() % 40, ' ');
    // The size minus one leaves out the string's closing zero; the NUL written in the literal can
    // still be picked.
    for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
    IniFile a;
    a.Parse(text);
    a.Set("k", "K", "v");
    IniFile b;
    b.Parse(a.Format());
    ASSERT_EQ(b.Format(), a.Format());
    // The value set under section "k", key "K" is found as section "K", key "k", so both lookups
    // ignore case.
    ASSERT_EQ(b.Get("K", "k"), "v");
  }
}

TEST(Registry, LivesInXdgConfigHome) {
  testing::TempDir dir;
  setenv("XDG_CONFIG_HOME", (dir.path() + "cfg").c_str(), 1);
  EXPECT_EQ(RegistryFilePath(), dir.path() + "cfg/Vondrel/Vondrel.ini");
  EXPECT_EQ(ReadRegistry("DataDir"), "");
  ASSERT_TRUE(WriteRegistry("DataDir", "/a b/Data/"));
  EXPECT_EQ(ReadRegistry("DataDir"), "/a b/Data/");
  // A new file holds exactly the section header and one line.
  EXPECT_EQ(testing::ReadAll(RegistryFilePath()), "[Software\\Vondrel]\nDataDir=/a b/Data/\n");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vondrel::core
