/*
 * Drives the main window TForm1 end to end under a real QApplication. Each test builds the form on
 * a fresh temporary program folder, calls FormCreate, and then pumps the Qt event loop until
 * background work finishes or a time limit runs out. The tests check which menu and tool actions
 * this edition shows and their English captions, and that Escape in the search field closes the
 * window and saves the data file so that a second TForm1 on the same folder reads it back. They
 * also check that the list surface paints the log header and keeps column widths across a restart,
 * and that the Process action turns a log file into month data. The global environment creates the
 * QApplication once before any test and destroys it after the last one.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

#include "app/list_surface.h"
#include "app/qt_ui.h"
#include "core/file_ops.h"
#include "core/registry.h"
#include "logs/site_ops.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

// One QApplication for the whole run, gone before Qt's own globals are.
class QtEnvironment : public ::testing::Environment {
 public:
  // QApplication keeps references to argc and argv, so both live in this environment object for as
  // long as app_ does.
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  // A writable array, because argv takes char* and not const char*; ten bytes hold the nine
  // letters plus the terminator.
  char name_[10] = "app_tests";
  // Ends with nullptr, as a C argv does; argc_ of 1 counts only the program name.
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
// Initializing a namespace-scope variable registers the environment during static initialization,
// before RUN_ALL_TESTS starts; gtest takes ownership of the new object.
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the per-user configuration folder into the temporary folder, so settings the form
    // writes stay with this test; the 1 overwrites any inherited value.
    setenv("XDG_CONFIG_HOME", (dir.path() + "config").c_str(), 1);
    env.programFolder = dir.path() + "prog/";
    env.systemTempFolder = dir.path() + "tmp/";
    // The folders must exist before FormCreate runs.
    core::MakeFolders(env.programFolder, 0700);
    core::MakeFolders(env.systemTempFolder, 0700);
  }
  // Unset so that nothing after the test reads a folder the TempDir is about to remove.
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  testing::TempDir dir;
  core::ProgramEnvironment env;
  QtUi ui;
};

TEST_F(MainWindowTest, EnglishMenusWithTheHiddenEntriesOfThisEdition) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  // Lets the show and layout events run before the geometry and visibility checks below.
  QApplication::processEvents();

  // Pairs of object name and expected English caption.
  const std::pair<const char*, const char*> visible[] = {
      {"NewDomen1", "New"}, {"N40", "Edit"}, {"N58", "List"}, {"DeleteAccount1", "Delete"},
      {"N24", "Create backup"}, {"N25", "Recover backup"}, {"Exit1", "Exit"}, {"N33", "Search"},
      {"N60", "ToolBar"}, {"N63", "Accounts List"}, {"N49", "Money"}, {"LoadLog1", "Add log files"},
      {"N23", "Download log files"}, {"N27", "Process log files"}, {"N56", "Read log data"},
      {"N64", "Read interval"}, {"Settings1", "Settings"}, {"ToolButton1", "New"}, {"ToolButton2", "Log"},
      {"ToolButton7", "Process"}, {"ToolButton8", "Download"}, {"ToolButton16", "Money"}};
  for (const auto& [name, caption] : visible) {
    QAction* a = form.findChild<QAction*>(name);
    // ASSERT ends the test here because the next lines dereference the action; streaming the name
    // identifies which lookup failed.
    ASSERT_NE(a, nullptr) << name;
    EXPECT_TRUE(a->isVisible()) << name;
    EXPECT_EQ(a->text().toStdString(), caption) << name;
  }
  EXPECT_EQ(form.findChild<QAction*>("ToolButton1")->toolTip().toStdString(), "Create new account");
  EXPECT_TRUE(form.findChild<QAction*>("N60")->isChecked());
  // A menu's visibility in the menu bar belongs to its menuAction, so that action is what gets
  // checked.
  for (const char* name : {"File1", "Edit5", "Log1"}) EXPECT_TRUE(form.findChild<QMenu*>(name)->menuAction()->isVisible());
  EXPECT_EQ(form.findChild<QMenu*>("File1")->title().toStdString(), "File");

  // Actions that exist but are hidden in this edition; each must still be found, so a rename fails
  // the test instead of passing silently.
  for (const char* name : {"N20", "N21", "N50", "N30", "N32", "N2", "TXT1", "N7", "N61", "N16", "N17", "N51", "RES1",
                           "Countrydat1", "N59", "N42", "N35", "N36", "N47", "N53", "N55", "N57", "N1", "N3", "N22",
                           "N31", "N34", "N41", "N52", "N54", "N62", "ToolButton4", "ToolButton5", "ToolButton6",
                           "ToolButton9", "ToolButton10", "ToolButton11", "ToolButton12", "ToolButton13",
                           "ToolButton14", "ToolButton15", "ToolButton17", "ToolButton18"}) {
    QAction* a = form.findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_FALSE(a->isVisible()) << name;
  }
  EXPECT_FALSE(form.findChild<QMenu*>("Mail1")->menuAction()->isVisible());

  // The progress bar sits 295 pixels into the status bar; rows are 20 pixels.
  EXPECT_EQ(form.findChild<QProgressBar*>("ProgressBar1")->x(), 295);
  // The list surface is exactly visibleRows rows tall; for example, 25 rows give 500 pixels.
  EXPECT_EQ(form.findChild<QWidget*>("ListSurface")->height(), form.visibleRows() * 20);
  // Guards against a row count of zero, which would make the height check pass trivially.
  EXPECT_GT(form.visibleRows(), 0);
  form.close();
}

TEST_F(MainWindowTest, EscapeInTheSearchFieldClosesAndSaves) {
  const std::string data = env.programFolder + "Data/";
  {
    TForm1 form(ui, env);
    ASSERT_TRUE(form.FormCreate());
    form.ShowForm();
    QApplication::processEvents();
    // run.dat exists while the form runs; after Escape it is gone and Data.dat has been written.
    EXPECT_TRUE(core::FileExists(data + "run.dat"));
    QLineEdit* edit = form.findChild<QLineEdit*>("SearchEdit");
    edit->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so the checks right after it already see the
    // window closed.
    QApplication::sendEvent(edit, &esc);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(core::FileExists(data + "run.dat"));
    EXPECT_TRUE(core::FileExists(data + "Data.dat"));
  }
  // The next start finds the main window's placement.
  TForm1 again(ui, env);
  ASSERT_TRUE(again.FormCreate());
  EXPECT_TRUE(again.workspace().dataLoaded);
  // The placement recorded when the first form closed is looked up under the name Form1.
  EXPECT_EQ(core::GetFSize(again.workspace().data.windowPlacements, "Form1"), 0);
  again.close();
}

TEST_F(MainWindowTest, ListSurfacePaintsTheLogHeaderAndKeepsItsLayout) {
  const std::string data = env.programFolder + "Data/";
  {
    TForm1 form(ui, env);
    ASSERT_TRUE(form.FormCreate());
    form.ShowForm();
    QElapsedTimer t;
    t.start();
    while (!form.engine().started && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(form.engine().started);
    QApplication::processEvents();

    // No producers yet: the log view shows its strips and header only.
    views::ViewEngine& e = form.engine();
    EXPECT_EQ(e.currentMode, views::kModeLog);
    // A pixel top; dividing by kRowHeight gives the page row, e.g. a top of 40 with 20-pixel rows
    // picks rows[2]. A negative value means the header is not on the page.
    const int headerTop = e.GetStringPosition(views::kRowHeader);
    ASSERT_GE(headerTop, 0);
    const views::TDataS& header = e.page.rows[headerTop / views::kRowHeight];
    EXPECT_EQ(header.cells[0].text, e.Current().columns[0].title);
    EXPECT_FALSE(header.cells[0].text.empty());

    auto* list = form.findChild<ListSurface*>("ListSurface");
    ASSERT_NE(list, nullptr);
    const QImage& image = list->Render();
    int dark = 0;
    // Counts pixels darker than gray 100 in the header band within the first 400 columns; more
    // than 20 is taken as drawn title text.
    for (int y = headerTop; y < headerTop + views::kRowHeight; ++y)
      for (int x = 0; x < std::min(image.width(), 400); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 20) << "header titles drawn";

    // Changes a mode other than the current one, so the restart check proves that closing saves
    // every mode's columns.
    e.modes[views::kModeMails].columns[1].width = 333;
    form.close();
  }
  TForm1 again(ui, env);
  ASSERT_TRUE(again.FormCreate());
  EXPECT_EQ(again.engine().modes[views::kModeMails].columns[1].width, 333);
  again.close();
}

TEST_F(MainWindowTest, ProcessMenuWritesMonthsAndReadsThemBack) {
  // Two October requests from one address and one November request from another: two months and
  // two visitors, checked at the end.
  const std::string log = dir.file("access.log");
  testing::WriteAll(log,
                    "10.0.0.1 - - [25/Oct/2015:10:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.1 - - [25/Oct/2015:10:00:05 +0100] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.2 - - [02/Nov/2015:08:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n");
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  // Let start-up step 1 run first (with no site it reads nothing).
  QElapsedTimer start;
  start.start();
  while (ws.pendingCommand == 1 && start.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  store::TDownloads& profile = ws.data.hostingProfiles.emplace_back();
  profile.inUse = 1;
  // Expected below as 3/24 = 0.125 days of time correction.
  profile.correctionHours = 3;
  const int site = logs::AddSite(ws.data, "example.com");
  ASSERT_GE(site, 0);
  ws.currentSite = site;
  // AddLogFiles returns how many files were added, here the one written above.
  ASSERT_EQ(logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log}), 1);

  // trigger runs the slot synchronously, so processing has already started on the next line.
  form.findChild<QAction*>("N27")->trigger();
  EXPECT_TRUE(form.logRuns().creating());
  EXPECT_FALSE(form.findChild<QAction*>("N27")->isEnabled());  // log actions off while processing
  QElapsedTimer clock;
  clock.start();
  bool sawReading = false;
  while ((form.logRuns().creating() || form.logRuns().reading()) && clock.elapsed() < 30000) {
    // The views show "Loading..." exactly while the month files are read.
    EXPECT_EQ(form.engine().logReading, form.logRuns().reading());
    sawReading |= form.logRuns().reading();
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  ASSERT_FALSE(form.logRuns().creating() || form.logRuns().reading());
  EXPECT_TRUE(sawReading);
  EXPECT_FALSE(form.engine().logReading);
  EXPECT_DOUBLE_EQ(form.logRuns().database().timeCorrection, 3 / 24.0);
  EXPECT_TRUE(form.findChild<QAction*>("N27")->isEnabled());
  EXPECT_EQ(form.logRuns().database().logData.size(), 2u);  // October and November
  EXPECT_EQ(form.logRuns().database().totalVisitors, 2);
  // The title names the current site once the data is read.
  EXPECT_EQ(form.windowTitle().toStdString(), "Vondrel: example.com");
}

}  // namespace
}  // namespace vondrel::app
