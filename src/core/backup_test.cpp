/*
 * Tests the backup folder name, CopyFiles, and the backup and restore commands against real
 * temporary folders. CopyFiles cases write files into src and dst, run one copy and check the
 * outcome's counts and replaced names, the files left, their modes and the progress bar fields
 * recorded by ScriptedUi. Command cases start a Workspace with one site through BackupTest::Start,
 * queue Yes or No answers, and compare the exact messages shown, prefixed YN, OK or ERROR. The
 * round trip backs up, changes the data, restores, closes and then loads a fresh workspace to see
 * the backed-up state.
 */
#include "core/backup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "core/copy_files.h"
#include "core/file_ops.h"
#include "core/program_folders_test.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "util/scoped_globals_test.h"

namespace vondrel::core {
namespace {

using testing::ReadAll;
using testing::WriteAll;
using util::Answer;

// Only the folder's direct entries, by name; subfolders and links are listed but not entered.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

// lstat reports a symlink itself rather than its target; a missing path gives 0.
unsigned Mode(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// ---------------------------------------------------------------- names

TEST(BackupFolderNameTest, DayEnglishMonthYearAndDashedTime) {
  // The cases cover zero padding of day and time, a year's last second, and a leap day at
  // midnight.
  struct Case {
    int y, mo, d, h, mi, s;
    const char* name;
  } cases[] = {
      {2005, 3, 3, 14, 5, 9, "03 March 2005 14-05-09"},
      {1999, 12, 31, 23, 59, 59, "31 December 1999 23-59-59"},
      {2024, 2, 29, 0, 0, 0, "29 February 2024 00-00-00"},
  };
  util::ScopedLanguage russian(0);  // the name does not follow the language
  for (const Case& c : cases)
    EXPECT_EQ(BackupFolderName(util::EncodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)), c.name);
}

// ---------------------------------------------------------------- CopyFiles

class CopyFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFolders(src, 0700);
    MakeFolders(dst, 0700);
  }
  testing::TempDir dir;
  // Both paths end in a slash; the first test strips it from dst to show CopyFiles accepts a
  // target without one.
  std::string src = dir.path() + "src/", dst = dir.path() + "dst/";
  testing::ScriptedUi ui;
  // English texts, so the shown messages can be compared word for word.
  util::ScopedLanguage english{1};
};

// MONEY.DAT matches *.dat despite its case; Data.res and notes.txt do not match, and the folder
// and the symlink named .dat are skipped although their names match.
TEST_F(CopyFilesTest, CopiesMatchingRegularFilesOverwritingAndNothingElse) {
  WriteAll(src + "Data.dat", "new data");
  WriteAll(src + "MONEY.DAT", "money!");
  WriteAll(src + "run.dat", "");
  WriteAll(src + "Data.res", "rewrite");
  WriteAll(src + "notes.txt", "x");
  MakeFolders(src + "folder.dat", 0700);
  WriteAll(dir.file("outside"), "secret");
  ASSERT_EQ(symlink(dir.file("outside").c_str(), (src + "link.dat").c_str()), 0);
  WriteAll(dst + "Data.dat", "old data, longer than the new");
  WriteAll(dst + "keep.dat", "untouched");

  CopyOutcome out = CopyFiles(ui, src, dst.substr(0, dst.size() - 1), "*.dat");

  EXPECT_EQ(out.files, 3);
  EXPECT_EQ(out.failed, 0);
  // keep.dat is not in replaced: only files copied from src are listed.
  EXPECT_EQ(out.replaced, (std::vector<std::string>{"Data.dat", "MONEY.DAT", "run.dat"}));
  EXPECT_EQ(Names(dst), (std::set<std::string>{"Data.dat", "MONEY.DAT", "run.dat", "keep.dat"}));
  EXPECT_EQ(ReadAll(dst + "Data.dat"), "new data");
  EXPECT_EQ(ReadAll(dst + "MONEY.DAT"), "money!");
  EXPECT_EQ(ReadAll(dst + "run.dat"), "");
  EXPECT_EQ(ReadAll(dst + "keep.dat"), "untouched");
  EXPECT_EQ(Mode(dst + "Data.dat"), 0600u);
  // The bar runs over the bytes copied: new data is 8, money! is 6 and run.dat is 0, so 14.
  EXPECT_EQ(ui.barMax, 14);
  EXPECT_EQ(ui.barPos, 14);
  EXPECT_FALSE(ui.barRunning);
  EXPECT_EQ(ui.status, "");
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(CopyFilesTest, EmptyTargetOnlyCounts) {
  WriteAll(src + "a.dat", "aaa");
  WriteAll(src + "b.dat", "bb");
  // With an empty target nothing is written, yet the bar still weighs the files: 3 plus 2 bytes
  // gives barMax 5.
  CopyOutcome out = CopyFiles(ui, src, "", "*.dat");
  EXPECT_EQ(out.files, 2);
  EXPECT_TRUE(out.replaced.empty());
  EXPECT_TRUE(Names(dst).empty());
  EXPECT_EQ(ui.barMax, 5);
  EXPECT_FALSE(ui.barRunning);
}

TEST_F(CopyFilesTest, NothingToWeighStillGivesTheBarARange) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    int count;
  } cases[] = {{"empty folder", {}, 0}, {"zero-byte files", {"a.dat", "b.dat"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir from;
    for (const std::string& f : c.files) WriteAll(from.file(f), "");
    testing::ScriptedUi scripted;
    EXPECT_EQ(CopyFiles(scripted, from.path(), dst, "*.dat").files, c.count);
    // With no bytes to weigh the maximum is 1, not 0, and the position stays at 0.
    EXPECT_EQ(scripted.barMax, 1);
    EXPECT_EQ(scripted.barPos, 0);
    EXPECT_FALSE(scripted.barRunning);
  }
}

TEST_F(CopyFilesTest, UnwritableTargetNamesEveryFileAndEndsTheBar) {
  WriteAll(src + "a.dat", "aaa");
  WriteAll(src + "b.dat", "b");
  WriteAll(dir.file("plain"), "x");
  // The target lies under a plain file, so every temporary name.copying fails with Not a
  // directory.
  CopyOutcome out = CopyFiles(ui, src, dir.file("plain") + "/sub", "*.dat");
  EXPECT_EQ(out.files, 2);
  EXPECT_EQ(out.failed, 2);
  EXPECT_TRUE(out.replaced.empty());
  const std::string sub = dir.file("plain") + "/sub/";
  EXPECT_EQ(ui.shown, (std::vector<std::string>{
                          "ERROR: File copy error: a.dat\n" + sub + "a.dat.copying: Not a directory",
                          "ERROR: File copy error: b.dat\n" + sub + "b.dat.copying: Not a directory"}));
  // Failed files still advance the bar: 3 bytes of a.dat and 1 of b.dat give 4.
  EXPECT_EQ(ui.barPos, 4);
  EXPECT_FALSE(ui.barRunning);
}

TEST_F(CopyFilesTest, UnreadableSourceIsReportedWhenCopyingAndEmptyWhenCounting) {
  const std::string missing = dir.path() + "missing/";
  // Counting a missing folder is silent and finds 0 files; copying from it is one failure naming
  // the folder.
  EXPECT_EQ(CopyFiles(ui, missing, "", "*.dat").files, 0);
  EXPECT_TRUE(ui.shown.empty());
  CopyOutcome out = CopyFiles(ui, missing, dst, "*.dat");
  EXPECT_EQ(out.failed, 1);
  EXPECT_EQ(ui.shown,
            std::vector<std::string>{"ERROR: File copy error: " + missing + "\n" + missing + ": No such file or directory"});
  EXPECT_FALSE(ui.barRunning);
}

TEST_F(CopyFilesTest, AllOrNothingLeavesTheTargetAsItWasWhenOneCopyFails) {
  for (const char* f : {"a.dat", "b.dat", "c.dat"}) WriteAll(src + f, std::string("new ") + f);
  for (const char* f : {"a.dat", "c.dat"}) WriteAll(dst + f, std::string("old ") + f);
  MakeFolders(dst + "b.dat.copying/x", 0700);  // the temporary name of b cannot be made
  CopyOutcome out = CopyFiles(ui, src, dst, "*.dat", CopyMode::AllOrNothing);
  EXPECT_EQ(out.failed, 1);
  // One failed temporary copy stops everything before any file is replaced, so replaced stays
  // empty.
  EXPECT_TRUE(out.replaced.empty());
  EXPECT_EQ(ReadAll(dst + "a.dat"), "old a.dat");
  EXPECT_EQ(ReadAll(dst + "c.dat"), "old c.dat");
  // The temporary copies of a and c are gone; b.dat.copying is the test's own folder.
  EXPECT_EQ(Names(dst), (std::set<std::string>{"a.dat", "b.dat.copying", "c.dat"}));
  EXPECT_EQ(ui.shown, std::vector<std::string>{"ERROR: File copy error: b.dat\n" + dst + "b.dat.copying: File exists"});
  EXPECT_FALSE(ui.barRunning);
}

TEST_F(CopyFilesTest, LinkAtTheTargetNameIsReplacedNotWrittenThrough) {
  WriteAll(src + "Data.dat", "restored");
  WriteAll(dir.file("elsewhere"), "not ours");
  ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), (dst + "Data.dat").c_str()), 0);
  // Both the target name and the temporary name are symlinks to a file outside dst; neither may be
  // written through.
  ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), (dst + "Data.dat.copying").c_str()), 0);
  EXPECT_EQ(CopyFiles(ui, src, dst, "*.dat").failed, 0);
  // The outside file keeps its text, showing the copy replaced the link instead of following it.
  EXPECT_EQ(ReadAll(dir.file("elsewhere")), "not ours");
  EXPECT_EQ(ReadAll(dst + "Data.dat"), "restored");
  EXPECT_EQ(Mode(dst + "Data.dat"), 0600u);  // a regular file now
}

// ---------------------------------------------------------------- commands

class BackupTest : public ProgramFoldersTest {
 protected:
  // A started workspace whose only site is `site`.
  std::unique_ptr<Workspace> Start(const std::string& site) {
    auto ws = std::make_unique<Workspace>(ui, env);
    EXPECT_TRUE(ws->FormCreate());
    // Each close request is counted instead of closing anything.
    ws->hooks.closeMainWindow = [this] { ++closeRequests; };
    ws->data.sites.resize(1);
    ws->data.sites[0].name = site;
    return ws;
  }
  // Where backups go in these tests: the BackUp folder under VondrelHome().
  std::string BackupRoot() const { return VondrelHome() + "BackUp/"; }

  testing::ScriptedUi ui;
  int closeRequests = 0;
  // The fixed time behind every folder name checked here, 03 March 2005 14-05-09.
  const double when = util::EncodeDateTime(2005, 3, 3, 14, 5, 9);
};

TEST_F(BackupTest, BackupThenRestoreBringsBackTheSavedStateAndClosesWithoutSaving) {
  const std::string folder = BackupRoot() + "03 March 2005 14-05-09/";
  {
    auto ws = Start("before.example");
    ws->moneys.push_back({});
    ws->moneys[0].inUse = 1;
    ws->moneys[0].name = "rent";
    // An extra record with binary bytes, to be copied byte for byte; Mail.res and notes.txt do not
    // match *.dat and stay out of the backup.
    WriteAll(DataDir() + "attachment3.dat", std::string("\0\1\2", 3));
    WriteAll(DataDir() + "Mail.res", "rewrite");
    WriteAll(DataDir() + "notes.txt", "not a record");
    ui.Answer(Answer::Yes);
    ASSERT_EQ(CreateBackup(*ws, when), BackupResult::Done);
    EXPECT_EQ(ui.shown, (std::vector<std::string>{
                            "YN: Do you want to create backup (without log data and files)?",
                            "OK: Backup is completed.\r" + folder}));
    EXPECT_FALSE(ui.barRunning);
    EXPECT_EQ(Mode(folder), 0700u);
    // The four whole files written before copying, plus attachment3.dat and run.dat from the data
    // folder.
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Data.dat", "Money.dat", "Referer.dat", "Note.dat",
                                                    "attachment3.dat", "run.dat"}));
    for (const char* f : {"Data.dat", "Money.dat", "attachment3.dat"})
      EXPECT_EQ(ReadAll(folder + f), ReadAll(DataDir() + f)) << f;
    EXPECT_EQ(ui.barMax, ui.barPos);

    // The state changes after the backup, so the final load can tell restored data from what was
    // current.
    ws->data.sites[0].name = "after.example";
    ws->moneys.clear();
    ws->moneyChanged = true;
    ws->FormClose({"Form1", false, {}});
  }
  ui.shown.clear();
  {
    auto ws = Start("ignored");
    // A Money.res like this would be read instead of the restored Money.dat; the restore must
    // rename it Money.res.bad.
    WriteAll(DataDir() + "Money.res", "left by an unfinished save");
    ui.Answer(Answer::Yes);
    std::string caption, start;
    // The chooser records its caption and start folder and picks the new backup; no record-closing
    // callback is passed.
    RestoreResult r = N25Click(*ws, [&](const std::string& c, const std::string& s) {
      caption = c;
      start = s;
      return folder;
    });
    ASSERT_EQ(r, RestoreResult::Done);
    EXPECT_EQ(caption, "Select backup directory.");
    EXPECT_EQ(start, BackupRoot());
    EXPECT_EQ(ui.shown, (std::vector<std::string>{"YN: Do you want to recover backup?",
                                                  "OK: Recover is comleted.\rProgram will be shutdown."}));
    EXPECT_TRUE(ws->startAborted);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(ReadAll(DataDir() + "Money.res.bad"), "left by an unfinished save");
    // The close that follows writes nothing over the restored files.
    ws->moneys.clear();
    // Everything is marked changed before closing, yet the files must still equal the backup
    // because startAborted is set.
    ws->moneyChanged = ws->noteChanged = ws->refererChanged = true;
    ws->FormClose({"Form1", false, {}});
    for (const char* f : {"Data.dat", "Money.dat", "Note.dat", "Referer.dat"})
      EXPECT_EQ(ReadAll(DataDir() + f), ReadAll(folder + f)) << f;
  }
  // A fresh start loads the restored files: the site and the money entry from before the change.
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  ASSERT_EQ(ws.data.sites.size(), 1u);
  EXPECT_EQ(ws.data.sites[0].name, "before.example");
  ASSERT_EQ(ws.moneys.size(), 1u);
  EXPECT_EQ(ws.moneys[0].name, "rent");
}

// Both commands in Russian; the chooser caption is checked inside the chooser.
TEST_F(BackupTest, RussianTextsOfBothCommands) {
  auto ws = Start("site");
  util::ScopedLanguage russian(0);
  ui.Answer(Answer::Yes);
  ASSERT_EQ(CreateBackup(*ws, when), BackupResult::Done);
  const std::string folder = BackupRoot() + "03 March 2005 14-05-09/";
  ui.Answer(Answer::Yes);
  ASSERT_EQ(N25Click(*ws, [&](const std::string& caption, const std::string&) {
              EXPECT_EQ(caption, RU("Выберите директорию с резервными данными."));
              return folder;
            }),
            RestoreResult::Done);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{
                          "YN: " + RU("Создать резервную копию данных (без лог баз и файлов)?"),
                          "OK: " + RU("Создана резервная копия.") + "\r" + folder,
                          "YN: " + RU("Восстановить данные из резервной копии?"),
                          "OK: " + RU("Данные восстановлены из резервной копии.\rПрограмма будет закрыта."),
                      }));
}

TEST_F(BackupTest, DeclinedBackupWritesNothing) {
  auto ws = Start("site");
  ui.Answer(Answer::No);
  // Declining first means no backup folder and no saved Data.dat; only the question is shown.
  EXPECT_EQ(CreateBackup(*ws, when), BackupResult::Declined);
  EXPECT_TRUE(Names(BackupRoot()).empty());
  EXPECT_FALSE(FileExists(DataDir() + "Data.dat"));
  EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(BackupTest, UncreatableFoldersAreReportedAndNothingIsWritten) {
  auto ws = Start("site");
  WriteAll(dir.file("plain"), "x");
  const std::string goodRoot = ws->folders[backupFolder];
  // The backup root would lie under a plain file, so MakeFolders fails and its reason names the
  // path without the trailing slash.
  ws->folders[backupFolder] = dir.file("plain") + "/BackUp/";
  ui.Answer(Answer::Yes);
  EXPECT_EQ(CreateBackup(*ws, when), BackupResult::RootFailed);
  EXPECT_EQ(ui.shown.back(), "ERROR: Main backup folder creation error!\n" + dir.file("plain") + "/BackUp: Not a directory");

  // A second backup within the same second would write into the first.
  ws->folders[backupFolder] = goodRoot;
  ui.Answer(Answer::Yes);
  ASSERT_EQ(CreateBackup(*ws, when), BackupResult::Done);
  const std::string folder = BackupRoot() + "03 March 2005 14-05-09/";
  const std::string first = ReadAll(folder + "Data.dat");
  ui.Answer(Answer::Yes);
  // Same time, same folder name: the second backup fails and the first one's Data.dat is
  // untouched.
  EXPECT_EQ(CreateBackup(*ws, when), BackupResult::FolderFailed);
  EXPECT_EQ(ui.shown.back(), "ERROR: Backup folder creation error!\n" + BackupRoot() + "03 March 2005 14-05-09: File exists");
  EXPECT_EQ(ReadAll(folder + "Data.dat"), first);
  EXPECT_FALSE(ui.barRunning);
}

TEST_F(BackupTest, BackupThatCannotSaveTheDataSaysWhichFileAndWhy) {
  auto ws = Start("site");
  WriteAll(DataDir() + "Money.dat", "old money");
  MakeFolders(DataDir() + "Money.res/x", 0700);  // the old file cannot be set aside
  ui.Answer(Answer::Yes);  // create the backup; the retry question then gets No
  // Saving Money fails, so the dated folder is removed again and Money.dat keeps its old text.
  EXPECT_EQ(CreateBackup(*ws, when), BackupResult::SaveFailed);
  EXPECT_EQ(ui.shown.back(), "ERROR: Data save error! Backup is not created.\n" + DataDir() + "Money.res: Is a directory");
  EXPECT_TRUE(Names(BackupRoot()).empty());
  EXPECT_EQ(ReadAll(DataDir() + "Money.dat"), "old money");
}

TEST_F(BackupTest, RestoreThatDeclinesOrFindsNothingLeavesTheDataAlone) {
  auto ws = Start("site");
  WriteAll(DataDir() + "Money.dat", "current");
  testing::TempDir empty;
  WriteAll(empty.file("readme.txt"), "no records here");
  // link.dat matches *.dat but is a symlink, so it does not count and the folder is NotFound.
  ASSERT_EQ(symlink((DataDir() + "Money.dat").c_str(), empty.file("link.dat").c_str()), 0);
  int chooserCalls = 0;
  auto chooser = [&](const std::string&, const std::string&) {
    ++chooserCalls;
    return empty.path();
  };

  ui.Answer(Answer::No);
  EXPECT_EQ(N25Click(*ws, chooser), RestoreResult::Declined);
  // After No the chooser is never shown.
  EXPECT_EQ(chooserCalls, 0);

  ui.Answer(Answer::Yes);
  EXPECT_EQ(N25Click(*ws, [](const std::string&, const std::string&) { return std::string(); }),
            RestoreResult::Cancelled);

  ui.Answer(Answer::Yes);
  EXPECT_EQ(N25Click(*ws, chooser), RestoreResult::NotFound);
  EXPECT_EQ(ui.shown.back(), "ERROR: Backup files not found!");
  // Each of the three attempts asked once; only the last adds a message, since Cancelled shows
  // nothing.
  EXPECT_EQ(ui.shown.size(), 4u);  // three questions and the message
  EXPECT_FALSE(ui.barRunning);
  EXPECT_FALSE(ws->startAborted);
  EXPECT_EQ(closeRequests, 0);
  EXPECT_EQ(ReadAll(DataDir() + "Money.dat"), "current");
}

TEST_F(BackupTest, RestoreThatCannotCopyEveryFileKeepsTheDataAndTheProgramRunning) {
  auto ws = Start("site");
  testing::TempDir backup;
  for (const char* f : {"Data.dat", "Money.dat", "Note.dat"}) WriteAll(backup.file(f), std::string("backup ") + f);
  WriteAll(DataDir() + "Money.dat", "current money");
  // Note.dat's temporary name is taken by a nonempty folder, so the all-or-nothing copy fails
  // before replacing.
  MakeFolders(DataDir() + "Note.dat.copying/x", 0700);
  bool closedFiles = false;
  EXPECT_EQ(RestoreBackup(*ws, backup.path(), [&] { closedFiles = true; }), RestoreResult::Failed);
  // closeRecordFiles ran even though nothing was replaced, because it comes before the copy.
  EXPECT_TRUE(closedFiles);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{
                          "ERROR: File copy error: Note.dat\n" + DataDir() + "Note.dat.copying: File exists",
                          "ERROR: Recover error! The data are unchanged."}));
  EXPECT_EQ(ReadAll(DataDir() + "Money.dat"), "current money");
  EXPECT_FALSE(FileExists(DataDir() + "Data.dat"));
  EXPECT_FALSE(ws->startAborted);
  EXPECT_EQ(closeRequests, 0);
  EXPECT_FALSE(ui.barRunning);
}

TEST_F(BackupTest, RestoreStoppedAfterSomeFilesSaysSoAndStillClosesWithoutSaving) {
  auto ws = Start("site");
  testing::TempDir backup;
  for (const char* f : {"Data.dat", "Money.dat", "Note.dat"}) WriteAll(backup.file(f), std::string("backup ") + f);
  WriteAll(DataDir() + "Note.dat", "current note");
  MakeFolders(DataDir() + "Money.dat/x", 0700);  // a folder cannot be replaced by a file
  EXPECT_EQ(RestoreBackup(*ws, backup.path()), RestoreResult::Partial);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{
                          "ERROR: File copy error: Money.dat\n" + DataDir() + "Money.dat: Is a directory",
                          "ERROR: Recover is incomplete! Repeat it.\rProgram will be shutdown."}));
  // Data.dat was replaced before Money.dat failed; Note.dat was not replaced, keeps its text, and
  // its temporary copy was removed.
  EXPECT_EQ(ReadAll(DataDir() + "Data.dat"), "backup Data.dat");
  EXPECT_EQ(ReadAll(DataDir() + "Note.dat"), "current note");
  EXPECT_EQ(Names(DataDir()).count("Note.dat.copying"), 0u);
  // Even a partial restore sets startAborted and asks to close once.
  EXPECT_TRUE(ws->startAborted);
  EXPECT_EQ(closeRequests, 1);
}

}  // namespace
}  // namespace vondrel::core
