/*
 * Drives LogFilesView through a real view engine and list interaction, wired as the window wires
 * them. Presses and moves on the mark column toggle and paint `active` flags, and the produced
 * rows are checked for icons, texts and colours. Also checks that adding the same file twice keeps
 * one entry, and checks the captions and the table of what closing starts.
 */
#include "logs/sites/log_files_window_model.h"

#include <gtest/gtest.h>

#include "logs/db/log_data.h"
#include "logs/sites/site_ops.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"
#include "views/list_interaction.h"

namespace vondrel::logs {
namespace {

// Entries default to size 100, so log-file rows are not stale unless a test asks for size 0.
store::TLogFile2 Entry(const std::string& path, uint8_t active, int64_t size = 100) {
  store::TLogFile2 e;
  e.path = path;
  e.active = active;
  e.fileSize = size;
  return e;
}

// The log-file list on a real engine with the list interaction, as the window wires it.
class LogFilesListTest : public ::testing::Test {
 protected:
  static store::ProgramData OneSite() {
    store::ProgramData d;
    d.sites.resize(1);
    d.sites[0].name = "site.com";
    return d;
  }
  void SetUp() override {
    // Five log files, all active except index 1, so the marks read {1,0,1,1,1} before any press.
    for (int i = 0; i < 5; ++i) site().logFiles.push_back(Entry("/logs/a" + std::to_string(i), i == 1 ? 0 : 1));
    engine.Init(600, 400);
    engine.metrics.SetUniform(6);
    engine.SetProducer(views::kModeLogFiles, &view);
    engine.SetRowInteraction(&rows);
    // The handler rebuilds the page only when PressMark reports a change, so the icons follow the
    // flags.
    rows.hooks.clickKind[7] = [this](views::ViewEngine& e, const views::CellPress& p) {
      if (view.PressMark(p.cell->recordLink, p.dragging)) e.CreateDataS();
      return true;
    };
    engine.CreateDataSBegin(views::kModeLogFiles);
    const views::TColumn& mark = engine.modes[views::kModeLogFiles].columns[3];
    markX = mark.left + mark.width / 2 - 2;
  }
  store::TAccounts& site() { return data.sites[0]; }
  // Page row 0 is the header, so RowY(n) lands a few pixels into the row showing entry n-1.
  int RowY(int item) const { return item * views::kRowHeight + 5; }  // one header row above the items
  std::vector<int> Marks() {
    std::vector<int> r;
    for (const store::TLogFile2& e : site().logFiles) r.push_back(e.active);
    return r;
  }

  // `data` is declared before `view` and `engine`, which are built from it, so it is initialised
  // first.
  store::ProgramData data = OneSite();
  LogFilesView view{&data.sites[0], nullptr};
  views::ViewEngine engine{data};
  views::ListInteraction rows;
  int markX = 0;
};

TEST_F(LogFilesListTest, PressTogglesAndADragPaintsThatState) {
  ASSERT_EQ(engine.page.rows[1].cells[3].icon, views::kIconChecked);
  // The press lands on entry 0, which is active, so it turns off and the drag paints "off".
  engine.MouseDown(views::MouseButton::Left, {}, markX, RowY(1));
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 1, 1, 1}));
  // Entry 1 is already off, so this pass changes nothing. The next pass turns entry 2 off.
  engine.MouseMove({}, markX, RowY(2));
  engine.MouseMove({}, markX, RowY(3));
  engine.MouseUp(views::MouseButton::Left, {}, markX, RowY(3));
  engine.MouseMove({}, markX, RowY(4));  // the button is up: no painting
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(engine.page.rows[1].cells[3].icon, views::kIconUnchecked);

  // A press on an open mark paints "on" back upwards.
  engine.MouseDown(views::MouseButton::Left, {}, markX, RowY(3));
  // The press turned entry 2 from off to on, and passing over entries 1 and 0 paints them on as
  // well.
  engine.MouseMove({}, markX, RowY(2));
  engine.MouseMove({}, markX, RowY(1));
  engine.MouseUp(views::MouseButton::Left, {}, markX, RowY(1));
  EXPECT_EQ(Marks(), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(LogFilesListTest, MonthListShowsLocksStaleEntriesAndTheMonth) {
  // The first month is locked, seen and dated March 2009. The second is open, never seen, of size
  // 0 and undated.
  store::TLogFile2 month = Entry("/log/site.com/2009March.dat", 1);
  month.date = util::EncodeDate(2009, 3, 1);
  month.seen = 1;
  site().logBases = {month, Entry("/log/site.com/2009April.dat", 0, 0)};
  view.list = kBasesList;
  engine.CreateDataSBegin(views::kModeLogFiles);
  const views::TDataS& first = engine.page.rows[1];
  EXPECT_EQ(first.cells[0].text, "1. /log/site.com/2009March.dat");
  EXPECT_EQ(first.cells[2].text, "2009 March");
  EXPECT_EQ(first.cells[3].icon, views::kIconLockClosed);
  // A seen month keeps colour 0; only stale and damaged rows are recoloured.
  EXPECT_EQ(first.cells[0].textColour, 0);
  const views::TDataS& second = engine.page.rows[2];
  EXPECT_EQ(second.cells[1].text, "");  // size 0 shows none
  EXPECT_EQ(second.cells[3].icon, views::kIconLockOpen);
  EXPECT_EQ(second.cells[0].textColour, kColourStale);  // not seen by the last re-read

  view.SetAllBases(true);
  EXPECT_TRUE(site().logBases[0].active && site().logBases[1].active);
  view.SetAllBases(false);
  EXPECT_FALSE(site().logBases[0].active || site().logBases[1].active);
}

TEST_F(LogFilesListTest, DamagedMonthIsMarkedAndCanBeUnlocked) {
  util::ScopedLanguage lang(1);
  store::TLogFile2 good = Entry("/log/site.com/2009-March.dat", 0);
  good.date = util::EncodeDate(2009, 3, 1);
  good.seen = kMonthSeen;
  store::TLogFile2 bad = Entry("/log/site.com/2009-February.dat", 1);
  bad.date = util::EncodeDate(2009, 2, 1);
  bad.seen = kMonthDamaged;
  site().logBases = {good, bad};
  view.list = kBasesList;
  engine.CreateDataSBegin(views::kModeLogFiles);
  EXPECT_EQ(engine.page.rows[1].cells[2].text, "2009 March");
  EXPECT_EQ(engine.page.rows[1].cells[0].textColour, 0);
  const views::TDataS& damaged = engine.page.rows[2];
  EXPECT_EQ(damaged.cells[2].text, "2009 February (damaged)");
  for (int col = 0; col < 3; ++col) EXPECT_EQ(damaged.cells[col].textColour, kColourDamaged) << col;
  EXPECT_EQ(damaged.cells[3].icon, views::kIconLockClosed);

  // Unlocking it opens the month for the next processing run.
  engine.MouseDown(views::MouseButton::Left, {}, markX, RowY(2));
  engine.MouseUp(views::MouseButton::Left, {}, markX, RowY(2));
  EXPECT_EQ(site().logBases[1].active, 0);
  EXPECT_EQ(engine.page.rows[2].cells[3].icon, views::kIconLockOpen);
}

// A path already in the catalogue and a path repeated within one call each count once. The second
// call is expected to add only other.log, even though that file is empty, and both entries start
// active.
TEST(LogFiles, AddingTheSameFileTwiceKeepsOneEntry) {
  testing::TempDir dir;
  testing::WriteAll(dir.file("access.log"), "x\n");
  testing::WriteAll(dir.file("other.log"), "");
  store::TAccounts site;
  EXPECT_EQ(AddLogFiles(site, {dir.file("access.log")}), 1);
  EXPECT_EQ(AddLogFiles(site, {dir.file("access.log"), dir.file("other.log"), dir.file("other.log")}), 1);
  ASSERT_EQ(site.logFiles.size(), 2u);
  for (const store::TLogFile2& e : site.logFiles) EXPECT_EQ(e.active, 1);
}

TEST(LogFiles, ButtonCaptionAndWhatClosingStarts) {
  util::ScopedLanguage lang(1);
  EXPECT_EQ(LogFilesMainButton(true), "Ok");
  EXPECT_EQ(LogFilesMainButton(false), "Download and process");
  EXPECT_EQ(LogFilesCaption(kBasesList), "Log Data");
  struct Case {
    bool ok, remoteEmpty, process;
    LogFilesClose want;
  } cases[] = {
      {true, true, true, LogFilesClose::kProcess},      {true, true, false, LogFilesClose::kNothing},
      {true, false, false, LogFilesClose::kDownloadOnly}, {false, false, true, LogFilesClose::kDisconnect},
      {false, true, true, LogFilesClose::kDisconnect},
  };
  // Each branch is covered: both not-ok rows disconnect whatever the remote list and the check box
  // say.
  for (const Case& c : cases) EXPECT_EQ(OnLogFilesClose(c.ok, c.remoteEmpty, c.process), c.want);
}

}  // namespace
}  // namespace vondrel::logs
