/*
 * Drives a Workspace through start-up (FormCreate), its timer steps (Timer1Timer) and close
 * (FormClose) against the temporary folders of ProgramFoldersTest. The tests check which folders
 * it picks, what it writes to the INI value DataDir, and the run.dat marker that lives only while
 * the program runs. They also check how Data.dat and the other .dat files are saved, loaded back,
 * and set aside as ".bad" when unreadable or damaged. Each test talks to a ScriptedUi, which
 * records what was shown and answers questions as scripted. Hooks such as createSite and
 * closeMainWindow stand in for the windows, so the test can see that they were asked for.
 */
#include "core/workspace.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/file_ops.h"
#include "core/program_folders_test.h"
#include "core/registry.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/colours.h"

namespace vondrel::core {
namespace {

// Adds only the scripted UI; dir, env, DataDir() and VondrelHome() come from ProgramFoldersTest.
class WorkspaceTest : public ProgramFoldersTest {
 protected:
  testing::ScriptedUi ui;
};

// With no DataDir in the INI, the start picks the default folders, writes the data folder back to
// the INI and leaves the site question for the first timer tick.
TEST_F(WorkspaceTest, FirstStartMakesDefaultFoldersAndAsksForASite) {
  Workspace ws(ui, env);
  bool siteDialog = false;
  ws.hooks.createSite = [&] { siteDialog = true; };
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_EQ(ws.folders[dataFolder], DataDir());
  EXPECT_EQ(ReadRegistry("DataDir"), DataDir());
  EXPECT_EQ(ws.folders[logFolder], VondrelHome() + "Log/");
  EXPECT_EQ(ws.folders[backupFolder], VondrelHome() + "BackUp/");
  EXPECT_EQ(ws.folders[tempFolder], env.systemTempFolder + "Vondrel/");
  EXPECT_EQ(ws.folders[clientFoldersRoot], "");
  struct stat st {};
  ASSERT_EQ(stat(DataDir().c_str(), &st), 0);
  // The data folder is made with mode 0700, so only its owner can enter it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The run marker exists while the program runs: a clean close removes it, and one left over
  // marks the previous run as unclean.
  EXPECT_TRUE(FileExists(DataDir() + "run.dat"));
  EXPECT_FALSE(ws.previousRunUnclean);
  // False because no Data file exists yet on a first start.
  EXPECT_FALSE(ws.dataLoaded);
  EXPECT_EQ(util::logEdition, 1);
  EXPECT_EQ(ws.currentViewMode, 4);
  EXPECT_TRUE(ui.shown.empty());
  // FormCreate queues command 1; the timer tick below runs it.
  EXPECT_EQ(ui.commands, std::vector<int>{1});

  // With no site defined, the tick asks for one through the createSite hook and queues command 2.
  ws.Timer1Timer();
  EXPECT_TRUE(siteDialog);
  EXPECT_EQ(ws.pendingCommand, 2);
}

TEST_F(WorkspaceTest, TempFolderUnderTheDataHomeWhenSystemTempIsTheProgramFolder) {
  // When the system temp folder is the program folder, the temp folder moves under the data home
  // as "TEMP/", so nothing is written beside the program.
  env.systemTempFolder = env.programFolder;
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_EQ(ws.folders[tempFolder], VondrelHome() + "TEMP/");
  EXPECT_TRUE(std::filesystem::is_empty(env.programFolder));  // nothing beside the program
}

TEST_F(WorkspaceTest, UncreatableDataDirAsksAndFallsBackOrStops) {
  // A path below a regular file cannot be created, even by root.
  testing::WriteAll(dir.file("plainfile"), "x");
  const std::string bad = dir.path() + "plainfile/Data";
  // The reason (the path and the errno text) comes between the folder and the question.
  const std::string question =
      std::string("Folder creation error: ") + "\n" + bad + "/\n" + bad + ": Not a directory\nContinue?";
  // Runs once answering Yes and once answering No to the same question about the failed folder.
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    // Written on each pass because a Yes answer replaces the INI value with the default data
    // folder.
    ASSERT_TRUE(WriteRegistry("DataDir", bad));
    testing::ScriptedUi scripted;
    scripted.Answer(yes ? util::Answer::Yes : util::Answer::No);
    Workspace ws(scripted, env);
    bool closed = false;
    ws.hooks.closeMainWindow = [&] { closed = true; };
    // FormCreate returns the answer: Yes carries on with the default data folder, No aborts the
    // start and asks the shell to close the main window.
    EXPECT_EQ(ws.FormCreate(), yes);
    ASSERT_EQ(scripted.shown.size(), 1u);
    EXPECT_EQ(scripted.shown[0], "YN: " + question);
    EXPECT_EQ(ws.startAborted, !yes);
    EXPECT_EQ(closed, !yes);
    EXPECT_EQ(ReadRegistry("DataDir"), yes ? DataDir() : bad);
    if (!yes) {
      // A close after an aborted start must not create the default data folder.
      ws.FormClose({"Form1", false, {1, 2, 3, 4}});
      EXPECT_FALSE(PathExists(DataDir())) << "no data file may be touched";
    }
    ws.FormClose({"Form1", false, {1, 2, 3, 4}});
    std::error_code ec;
    // Removes the default data folder so the next pass starts without it.
    std::filesystem::remove_all(DataDir(), ec);
  }
}

TEST_F(WorkspaceTest, CloseSavesAndNextStartLoadsItBack) {
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
    ws.data.sites.resize(2);
    ws.data.sites[0].name = "example.com";
    ws.data.sites[1].name = "shop.example.org";
    // Display order puts site 1 first; the save writes sites in that order, so after the load
    // shop.example.org is index 0.
    ws.data.siteOrder = {1, 0};
    ws.data.settings[store::kSetMoneyAccuracy].value = 2;
    ws.setPanels(1);
    // sizeUnit is a process-wide value that the save and load carry over; it is set back to
    // 1048576 once checked, so later tests see the usual unit.
    util::sizeUnit = 1024;
    ws.moneys.push_back({});
    ws.moneys[0].inUse = 1;
    ws.moneys[0].name = "rent";
    // Marks the money list as changed so the close writes Money.dat.
    ws.moneyChanged = true;
    // The window placement comes back as TFSizes with the false flag stored as 0 and the same
    // rectangle.
    ws.FormClose({"Form1", false, {3000, 40, 800, 600}});
    // A clean close removes the run marker and leaves no command pending.
    EXPECT_FALSE(FileExists(DataDir() + "run.dat"));
    EXPECT_EQ(ws.pendingCommand, kNoCommand);
  }
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_TRUE(ws.dataLoaded);
  EXPECT_FALSE(ws.previousRunUnclean);
  ASSERT_EQ(ws.data.sites.size(), 2u);
  EXPECT_EQ(ws.data.sites[0].name, "shop.example.org");  // written in display order
  EXPECT_EQ(ws.currentSite, 0);
  EXPECT_EQ(ws.data.settings[store::kSetMoneyAccuracy].value, 2);
  EXPECT_EQ(ws.panels(), 1);
  EXPECT_EQ(util::sizeUnit, 1024);
  util::sizeUnit = 1048576;
  EXPECT_EQ(ws.data.colours, views::DefaultColours());  // the file had none set
  ASSERT_EQ(ws.moneys.size(), 1u);
  EXPECT_EQ(ws.moneys[0].name, "rent");
  ASSERT_EQ(ws.data.windowPlacements.size(), 1u);
  EXPECT_EQ(ws.data.windowPlacements[0], (store::TFSizes{"Form1", 0, 3000, 40, 800, 600}));
  EXPECT_EQ(ws.folders[dataFolder], DataDir());
  EXPECT_TRUE(ui.shown.empty());
}

// Log and BackUp follow a data folder named in the INI, and paths inside it are stored relative to
// it, so a copied folder works from its new place.
TEST_F(WorkspaceTest, OtherDataFolderKeepsItsFoldersInsideAndACopyWorksOnItsOwn) {
  const std::string a = dir.path() + "A/";
  const std::string outside = dir.path() + "logs/a.log";
  ASSERT_TRUE(WriteRegistry("DataDir", a));
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
    EXPECT_EQ(ws.folders[logFolder], a + "Log/");
    EXPECT_EQ(ws.folders[backupFolder], a + "BackUp/");
    struct stat st {};
    ASSERT_EQ(stat((a + "Log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ws.data.sites.resize(1);
    ws.data.sites[0].name = "site.com";
    ws.data.sites[0].logBases.push_back({});
    ws.data.sites[0].logBases[0].path = a + "Log/site.com/2024-March.dat";
    ws.data.sites[0].logFiles.push_back({});
    // A path outside the data folder must stay absolute in the file.
    ws.data.sites[0].logFiles[0].path = outside;
    ws.FormClose({"Form1", false, {1, 2, 3, 4}});
    // In memory the paths stay absolute after the save.
    EXPECT_EQ(ws.folders[logFolder], a + "Log/");
    EXPECT_EQ(ws.data.sites[0].logBases[0].path, a + "Log/site.com/2024-March.dat");
  }
  // The Data file holds the inside paths relative to the data folder.
  const std::string bytes = testing::ReadAll(a + "Data.dat");
  // No byte of Data.dat repeats the absolute path of A, while the outside path is found as
  // written.
  EXPECT_EQ(bytes.find(a), std::string::npos);
  EXPECT_NE(bytes.find(outside), std::string::npos);

  const std::string b = dir.path() + "B/";
  // The copy carries the relative paths, so loading from B resolves them against B.
  std::filesystem::copy(a, b, std::filesystem::copy_options::recursive);
  ASSERT_TRUE(WriteRegistry("DataDir", b));
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  ASSERT_TRUE(ws.dataLoaded);
  EXPECT_EQ(ws.folders[logFolder], b + "Log/");
  EXPECT_EQ(ws.folders[backupFolder], b + "BackUp/");
  ASSERT_EQ(ws.data.sites.size(), 1u);
  EXPECT_EQ(ws.data.sites[0].logBases[0].path, b + "Log/site.com/2024-March.dat");
  EXPECT_EQ(ws.data.sites[0].logFiles[0].path, outside);
}

// country.dat is copied into the data folder only when none is there. A copy in the share folder
// is taken before the one beside the program, and a file already in the data folder is left alone.
TEST_F(WorkspaceTest, CountryTableBesideTheProgramIsInstalledOnce) {
  testing::WriteAll(env.programFolder + "country.dat", "built");
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
  }
  EXPECT_EQ(testing::ReadAll(DataDir() + "country.dat"), "built");
  // One in the installed share folder comes first.
  MakeFolders(dir.path() + "share/vondrel/", 0700);
  testing::WriteAll(dir.path() + "share/vondrel/country.dat", "installed");
  // Removed so that the next start installs it again, this time from the share folder.
  std::filesystem::remove(DataDir() + "country.dat");
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
  }
  EXPECT_EQ(testing::ReadAll(DataDir() + "country.dat"), "installed");
  // A country table already in the data folder is never overwritten by a start.
  testing::WriteAll(DataDir() + "country.dat", "user's own");
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_EQ(testing::ReadAll(DataDir() + "country.dat"), "user's own");
}

TEST_F(WorkspaceTest, LeftoverRunMarkerMeansUncleanPreviousRun) {
  MakeFolders(DataDir(), 0700);
  testing::WriteAll(DataDir() + "run.dat", "");
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_TRUE(ws.previousRunUnclean);
  // Even this close removes the marker it found at start.
  ws.FormClose({"Form1", true, {}});
  EXPECT_FALSE(FileExists(DataDir() + "run.dat"));
}

// Data.dat is a folder, so it cannot be read, and Data.res cannot be renamed over it either; both
// the first attempt and the retry fail.
TEST_F(WorkspaceTest, UnreadableDataFileIsKeptAsideBeforeTheSave) {
  // A ".res" that cannot replace the ".dat" (here a folder) fails both attempts.
  MakeFolders(DataDir() + "Data.dat/sub", 0700);
  testing::WriteAll(DataDir() + "Data.res", "old bytes");
  // The one Yes answers the retry question; after the second failure start-up goes on without
  // data.
  ui.Answer(util::Answer::Yes);  // try again: fails again, start-up goes on
  Workspace ws(ui, env);
  // Makes the wait between the attempts a no-op, so the test does not sleep.
  ws.retryWait = [](int) {};
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_FALSE(ws.dataLoaded);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.status, "The Data file could not be read; it is kept aside at closing: " + DataDir() +
                           "Data.dat: Is a directory");
  ws.FormClose({"Form1", false, {}});
  // At close the unreadable Data.dat and the Data.res are renamed with ".bad" before a new
  // Data.dat is written.
  EXPECT_EQ(testing::ReadAll(DataDir() + "Data.res.bad"), "old bytes");
  EXPECT_TRUE(IsFolder(DataDir() + "Data.dat.bad"));
  EXPECT_FALSE(FileExists(DataDir() + "Data.res"));
  EXPECT_GT(testing::ReadAll(DataDir() + "Data.dat").size(), 4u);
}

// A folder at Money.res or Note.res stops the old .dat from being set aside, so those saves fail
// and the reason is "<path>: Is a directory".
TEST_F(WorkspaceTest, SavesThatFailSayWhichFileAndWhy) {
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  testing::WriteAll(DataDir() + "Money.dat", "old money");
  testing::WriteAll(DataDir() + "Note.dat", "old note");
  for (const char* aside : {"Money.res/x", "Note.res/x"}) MakeFolders(DataDir() + aside, 0700);  // cannot be set aside
  const std::string money = DataDir() + "Money.res: Is a directory", note = DataDir() + "Note.res: Is a directory";

  // A money change is saved at once; a failure goes to the status line.
  ws.moneyChanged = true;
  // SaveMoney returns the failure's reason; moneyChanged stays true, so the close tries the save
  // again.
  EXPECT_EQ(ws.SaveMoney().reason(), money);
  EXPECT_EQ(ui.status, "Data save error: Money: " + money);
  EXPECT_TRUE(ws.moneyChanged);

  // The close names every file it could not write, in one message.
  ui.shown.clear();
  ws.moneyChanged = ws.noteChanged = true;
  ws.FormClose({"Form1", false, {}});
  ASSERT_FALSE(ui.shown.empty());
  // One message, a name line and a reason line per failed file, in the order Money, Note.
  EXPECT_EQ(ui.shown.back(), "ERROR: Data save error: Money\n" + money + "\nData save error: Note\n" + note);
  EXPECT_EQ(testing::ReadAll(DataDir() + "Money.dat"), "old money");
  // Data.dat is still written although the Money and Note saves failed.
  EXPECT_GT(testing::ReadAll(DataDir() + "Data.dat").size(), 4u);  // the others are still saved
}

// A whole file damaged partway: what precedes the damage is used, the user is
// told once where the original went, and no save of the run destroys it.
TEST_F(WorkspaceTest, DamagedWholeFilesAreKeptAsideAndWhatWasReadIsUsed) {
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
    for (const char* name : {"a.example", "b.example", "c.example"}) {
      ws.data.sites.push_back({});
      ws.data.sites.back().name = name;
    }
    for (int i = 0; i < 3; ++i) {
      ws.moneys.push_back({});
      ws.moneys.back().inUse = 1;
      ws.moneys.back().name = "op" + std::to_string(i);
      ws.notes.push_back({});
      ws.notes.back().text = "note" + std::to_string(i);
      ws.referers.push_back({45000, "http://r" + std::to_string(i) + ".example/", ""});
    }
    // Each cut of Data below loses the search history, so it lies past both cut points.
    ws.data.searchHistory = {"last section"};
    ws.moneyChanged = ws.noteChanged = ws.refererChanged = true;
    ws.FormClose({"Form1", false, {1, 2, 800, 600}});
  }
  const struct {
    const char* file;
    double share;
  } cases[] = {{"Data", 0.67}, {"Data", 0.2}, {"Money", 0.6}, {"Note", 0.5}, {"Referer", 0.7}, {"Money", 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.share));
    const std::string dat = DataDir() + c.file + ".dat";
    const std::string whole = testing::ReadAll(dat);
    // For example, a 1000-byte file with share 0.6 keeps its first 600 bytes.
    const std::string cut = whole.substr(0, static_cast<size_t>(whole.size() * c.share));
    testing::WriteAll(dat, cut);
    testing::ScriptedUi scripted;
    {
      Workspace ws(scripted, env);
      ASSERT_TRUE(ws.FormCreate());
      ASSERT_EQ(scripted.shown.size(), 1u);
      // The one start-up message names each kept original as "<name>.dat: <path>.bad".
      EXPECT_NE(scripted.shown[0].find("The originals are kept:\n" + std::string(c.file) + ".dat: " + dat + ".bad"),
                std::string::npos)
          << scripted.shown[0];
      EXPECT_EQ(testing::ReadAll(dat + ".bad"), cut);
      // What precedes the damage is in use.
      const std::string file = c.file;
      if (file == "Data") {
        EXPECT_TRUE(ws.dataLoaded);
        EXPECT_TRUE(ws.data.searchHistory.empty());
        if (c.share > 0.5) {
          EXPECT_EQ(ws.data.sites.size(), 3u);
        }
      }
      if (file == "Money") {
        EXPECT_LT(ws.moneys.size(), 3u);
      }
      if (file == "Note") {
        EXPECT_LT(ws.notes.size(), 3u);
      }
      if (file == "Referer") {
        EXPECT_LT(ws.referers.size(), 3u);
      }
      // Marks every list as changed, so this close rewrites every file; the ".bad" copy must still
      // survive it.
      ws.moneyChanged = ws.noteChanged = ws.refererChanged = true;
      ws.FormClose({"Form1", false, {1, 2, 800, 600}});
    }
    EXPECT_EQ(testing::ReadAll(dat + ".bad"), cut);
    // The next start finds an intact file and says nothing.
    testing::ScriptedUi quiet;
    Workspace ws(quiet, env);
    ASSERT_TRUE(ws.FormCreate());
    // The file written by the previous close loads without any message.
    EXPECT_TRUE(quiet.shown.empty());
    ws.FormClose({"Form1", false, {1, 2, 800, 600}});
    std::filesystem::remove(dat + ".bad");
    // Whole again for the next case.
    testing::WriteAll(dat, whole);
  }
}

TEST_F(WorkspaceTest, TimerStepsRunOnceInOrder) {
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  ws.data.sites.push_back({});
  ws.data.sites[0].name = "a";
  ws.currentSite = 0;
  int styled = 0, read = 0, refreshed = 0, siteDialog = 0;
  ws.hooks.styleForms = [&] { ++styled; };
  ws.hooks.readLogData = [&] { ++read; };
  ws.hooks.createSite = [&] { ++siteDialog; };
  ws.hooks.refreshView = [&] { ++refreshed; };
  ws.Timer1Timer();
  // The first tick runs styleForms and readLogData once each; a site exists, so no site dialog is
  // asked for.
  EXPECT_EQ(styled + read, 2);
  EXPECT_EQ(siteDialog, 0);
  // RunCommand only queues the step; the next tick runs it.
  ws.RunCommand(kStepRefreshView);
  ws.Timer1Timer();
  EXPECT_EQ(refreshed, 1);
  ws.SetDeferredMessage("done");
  ws.RunCommand(kStepDeferredMessage);
  ws.Timer1Timer();
  // The deferred message is shown as an OK box and then cleared.
  EXPECT_EQ(ui.shown.back(), "OK: done");
  EXPECT_EQ(ws.deferredMessage(), "");
  // One entry per step that ran, in the order the ticks ran them.
  EXPECT_EQ(ui.commands, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace vondrel::core
