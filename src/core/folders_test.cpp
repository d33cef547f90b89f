/*
 * Tests the folder rules against hand-built ProgramEnvironment values inside a temporary folder,
 * so no result depends on the real home, temp folder or executable. Table-driven cases check the
 * XDG fallbacks, where each default folder lands for the default and a custom data folder, the
 * stored and resolved round trip of paths, and the order in which program files are searched.
 */
#include "core/folders.h"

#include <gtest/gtest.h>

#include "core/file_ops.h"
#include "testing/temp_dir.h"

namespace vondrel::core {
namespace {

// An empty or relative XDG_DATA_HOME falls back to HOME; a relative HOME gives "" because neither
// value is absolute.
TEST(Folders, DataHomeFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string want;
  } cases[] = {
      {"/x/share", "/home/u", "/x/share/"},
      {"/x/share/", nullptr, "/x/share/"},
      {nullptr, "/home/u", "/home/u/.local/share/"},
      {"", "/home/u/", "/home/u/.local/share/"},
      {"relative/share", "/home/u", "/home/u/.local/share/"},  // ignored, as the XDG rules say
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XdgDataHome(c.xdg, c.home), c.want) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
}

// The data home is built through XdgDataHome from an absolute folder, so home is
// "<dir>share/Vondrel/".
TEST(Folders, DefaultFoldersLieUnderTheDataHomeOrInsideTheirDataFolder) {
  testing::TempDir dir;
  ProgramEnvironment env;
  env.programFolder = dir.path() + "prog/";
  env.systemTempFolder = dir.path() + "tmp/";
  env.dataHome = XdgDataHome((dir.path() + "share").c_str(), "/home/u");
  const std::string home = dir.path() + "share/Vondrel/";
  const std::string other = dir.path() + "elsewhere/A/";
  struct Case {
    int index;
    std::string data, want;
  } cases[] = {
      {dataFolder, "", home + "Data/"},
      {dataFolder, other, home + "Data/"},
      {logFolder, "", home + "Log/"},
      {logFolder, home + "Data/", home + "Log/"},
      {logFolder, home + "Data", home + "Log/"},
      {logFolder, other, other + "Log/"},
      {logFolder, dir.path() + "elsewhere/A", other + "Log/"},
      {backupFolder, home + "Data/", home + "BackUp/"},
      {backupFolder, other, other + "BackUp/"},
      {tempFolder, other, dir.path() + "tmp/Vondrel/"},
      {clientFoldersRoot, other, ""},
      {emlImportFolder, other, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultFolder(c.index, env, c.data), c.want) << c.index << " " << c.data;
  // Without XDG_DATA_HOME the data home is HOME's.
  env.dataHome = XdgDataHome(nullptr, "/home/u");
  // Without XDG_DATA_HOME, "/home/u" gives "/home/u/.local/share/", so the data folder is that
  // plus "Vondrel/Data/".
  EXPECT_EQ(DefaultFolder(dataFolder, env), "/home/u/.local/share/Vondrel/Data/");
  EXPECT_EQ(DefaultFolder(logFolder, env, "/home/u/.local/share/Vondrel/Data/"), "/home/u/.local/share/Vondrel/Log/");
  // Nothing beside the program, even when the system temp folder is its folder.
  env.systemTempFolder = env.programFolder;
  EXPECT_EQ(DefaultFolder(tempFolder, env), "/home/u/.local/share/Vondrel/TEMP/");
}

// None of these paths need exist: StoredPath is lexical, so "/d/Data/./Log/../BackUp/" normalises
// to "/d/Data/BackUp/" and is stored as "BackUp/".
TEST(Folders, StoredPathsAreRelativeInsideTheDataFolderOnly) {
  const std::string data = "/d/Data/";
  struct Case {
    std::string path, stored;
  } cases[] = {
      {"/d/Data/Log/", "Log/"},
      {"/d/Data/Log/site.com/2024-March.dat", "Log/site.com/2024-March.dat"},
      {"/d/Data/./Log/../BackUp/", "BackUp/"},
      {"/d/Data/", "./"},
      {"/d/Data", "./"},
      {"/d/DataX/Log/", "/d/DataX/Log/"},  // a sibling with the same beginning
      {"/d/Log/", "/d/Log/"},
      {"/var/log/a.log", "/var/log/a.log"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredPath(c.path, data), c.stored) << c.path;
    // Back again: the same folder or file, in normal form.
    const std::string back = ResolvedPath(c.stored, data);
    if (c.path.empty()) EXPECT_EQ(back, "");
    else EXPECT_TRUE(back == c.path || SameFolder(back, c.path)) << c.path << " -> " << back;
  }
  // A copy resolves its relative paths against itself; absolute ones (every
  // Data file written before) stay.
  EXPECT_EQ(ResolvedPath("Log/", "/copy/"), "/copy/Log/");
  EXPECT_EQ(ResolvedPath("./", "/copy/"), "/copy/");
  EXPECT_EQ(ResolvedPath("/d/Data/Log/", "/copy/"), "/d/Data/Log/");
}

// The share folder is "<dir>bin/../share/vondrel/" normalised to "<dir>share/vondrel/". Once it
// holds the file, it wins over the copy beside the program.
TEST(Folders, ProgramFilesComeFromTheShareFolderThenBesideTheProgram) {
  testing::TempDir dir;
  ProgramEnvironment env;
  env.programFolder = dir.path() + "bin/";
  MakeFolders(env.programFolder, 0700);
  EXPECT_EQ(ProgramFileFolder(env, "country.dat"), "");
  testing::WriteAll(env.programFolder + "country.dat", "beside");
  EXPECT_EQ(ProgramFileFolder(env, "country.dat"), env.programFolder);
  MakeFolders(dir.path() + "share/vondrel/", 0700);
  testing::WriteAll(dir.path() + "share/vondrel/country.dat", "installed");
  EXPECT_EQ(ProgramFileFolder(env, "country.dat"), dir.path() + "share/vondrel/");
}

}  // namespace
}  // namespace vondrel::core
