/*
 * Drives a whole TForm1 through the MainWindowTest fixture. Each test builds the form from the
 * fixture's ui and env and calls FormCreate, adding ShowForm when widgets must be laid out. It
 * then acts through menu actions, key events or the view engine's mouse calls, and checks widgets,
 * workspace data and files in the data folder. Processing, reading, downloading and filtering
 * finish in the background, so tests poll with WaitFor on the log runs, the filter thread and the
 * workspace's pendingCommand. Several tests close the form and build a second one to check that
 * what the first saved survives a restart.
 */
#include "app/shell/main_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

#include "app/common/list_surface.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/common/qt_test_application.h"
#include "app/shell/log_view_shell.h"
#include "app/common/qt_ui.h"
#include "app/shell/report_wiring.h"
#include "core/file_ops.h"
#include "core/registry.h"
#include "logs/parse/unpack.h"
#include "logs/sites/hosting_ops.h"
#include "logs/sites/site_ops.h"
#include "testing/file_fixtures.h"
#include "testing/peer_process.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

TEST_F(MainWindowTest, EnglishMenusWithTheHiddenEntriesOfThisEdition) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();

  // Each pair is an action's object name and the English caption it must show once the form is up.
  const std::pair<const char*, const char*> visible[] = {
      {"NewDomen1", "New"}, {"N40", "Edit"}, {"N58", "List"}, {"DeleteAccount1", "Delete"},
      {"N24", "Create backup"}, {"N25", "Recover backup"}, {"Exit1", "Exit"}, {"N33", "Search"},
      {"N60", "ToolBar"}, {"N63", "Accounts List"}, {"N49", "Money"}, {"LoadLog1", "Add log files"},
      {"N23", "Download log files"}, {"N27", "Process log files"}, {"N56", "Read log data"},
      {"N64", "Read interval"}, {"Settings1", "Settings"}, {"ToolButton1", "New"}, {"ToolButton2", "Log"},
      {"ToolButton7", "Process"}, {"ToolButton8", "Download"}, {"ToolButton16", "Money"}};
  for (const auto& [name, caption] : visible) {
    QAction* a = form.findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_TRUE(a->isVisible()) << name;
    EXPECT_EQ(a->text().toStdString(), caption) << name;
  }
  EXPECT_EQ(form.findChild<QAction*>("ToolButton1")->toolTip().toStdString(), "Create new account");
  EXPECT_TRUE(form.findChild<QAction*>("N60")->isChecked());
  // Menus are checked through their menuAction, since a QMenu's visibility in a menu bar is that
  // action's.
  for (const char* name : {"File1", "Edit5", "Log1"}) EXPECT_TRUE(form.findChild<QMenu*>(name)->menuAction()->isVisible());
  EXPECT_EQ(form.findChild<QMenu*>("File1")->title().toStdString(), "File");

  // Every one of these actions must exist but stay invisible; ASSERT_NE stops the test at the
  // first name that is missing.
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
  QProgressBar* bar = form.findChild<QProgressBar*>("ProgressBar1");
  EXPECT_EQ(bar->x(), 295);
  EXPECT_FALSE(bar->isVisible());  // only while a job shows its progress
  // The bar appears only between StartBar and EndBar, so both transitions are checked in turn.
  ui.StartBar(0);
  EXPECT_TRUE(bar->isVisible());
  ui.EndBar();
  EXPECT_FALSE(bar->isVisible());
  // The list is sized in whole rows: 30 visible rows would make it 600 pixels high.
  EXPECT_EQ(form.findChild<QWidget*>("ListSurface")->height(), form.visibleRows() * 20);
  EXPECT_GT(form.visibleRows(), 0);
  form.close();
}

TEST_F(MainWindowTest, EscapeClosesAndSaves) {
  const std::string data = DataDir();
  {
    TForm1 form(ui, env);
    ASSERT_TRUE(form.FormCreate());
    form.ShowForm();
    QApplication::processEvents();
    // run.dat exists while the form runs; after Escape it must be gone and Data.dat written.
    EXPECT_TRUE(core::FileExists(data + "run.dat"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape is sent to the list surface, not to the window, because that widget receives the key
    // in use.
    QApplication::sendEvent(form.findChild<QWidget*>("ListSurface"), &esc);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(core::FileExists(data + "run.dat"));
    EXPECT_TRUE(core::FileExists(data + "Data.dat"));
  }
  // The next start finds the main window's placement.
  TForm1 again(ui, env);
  ASSERT_TRUE(again.FormCreate());
  // The scope above has destroyed the first form, so this second form reads only what was saved on
  // close.
  EXPECT_TRUE(again.workspace().dataLoaded);
  EXPECT_EQ(core::GetFSize(again.workspace().data.windowPlacements, "Form1"), 0);
  again.close();
}

// A Data file cut partway: the window starts on what precedes the cut, says
// once where the original went, and its close does not destroy it.
TEST_F(MainWindowTest, CutDataFileIsKeptAsideAndReported) {
  const std::string data = DataDir();
  {
    TForm1 form(ui, env);
    ASSERT_TRUE(form.FormCreate());
    logs::AddSite(form.workspace().data, "kept.example");
    form.workspace().data.searchHistory = {"in the last section"};
    form.close();
  }
  const std::string whole = testing::ReadAll(data + "Data.dat");
  // Keeps the first two thirds: a 3000-byte file is cut to 2000 bytes. The site stays before the
  // cut and the search history after it.
  const std::string cut = whole.substr(0, whole.size() * 2 / 3);
  testing::WriteAll(data + "Data.dat", cut);

  std::vector<std::string> boxes;
  // Polls every 10 ms for a modal message box, records its text and presses Ok. Starting at 0 ms
  // lets it run inside the modal loop that FormCreate opens.
  std::function<void()> answer = [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes.push_back(box->text().toStdString());
      box->button(QMessageBox::Ok)->click();
    } else {
      QTimer::singleShot(10, answer);
    }
  };
  QTimer::singleShot(0, answer);
  {
    TForm1 form(ui, env);
    ASSERT_TRUE(form.FormCreate());
    // Exactly one box is expected, naming the aside copy as "Data.dat: <dir>Data.dat.bad".
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Data.dat: " + data + "Data.dat.bad"), std::string::npos) << boxes[0];
    EXPECT_TRUE(form.workspace().dataLoaded);
    ASSERT_EQ(form.workspace().data.sites.size(), 1u);  // what preceded the cut is used
    // The history lay past the cut, so it is lost while the site is kept.
    EXPECT_TRUE(form.workspace().data.searchHistory.empty());
    form.ShowForm();
    QApplication::processEvents();
    form.close();
  }
  // The aside copy holds exactly the cut bytes; the form's close wrote a new whole Data.dat.
  EXPECT_EQ(testing::ReadAll(data + "Data.dat.bad"), cut);
  // The rewritten file is whole: the next start is quiet.
  TForm1 again(ui, env);
  ASSERT_TRUE(again.FormCreate());
  // Still one box: the rewritten Data.dat loads without a report.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(again.workspace().data.sites.size(), 1u);
  again.close();
}

// Links taken from the logs open only as web links; others are shown but not
// opened, and the status line says so.
TEST_F(MainWindowTest, LinksFromTheLogsOpenOnlyAsWebLinks) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  QStatusBar* status = form.findChild<QStatusBar*>("StatusBar1");
  ASSERT_NE(status, nullptr);
  views::InteractionHooks& h = form.rowInteraction().hooks;
  ASSERT_TRUE(h.openUrl);
  // Each link is a non-web scheme; for each, the status line must name the refused link, and
  // nothing may be added to referers.
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share"}) {
    status->clearMessage();
    h.openUrl(link);
    EXPECT_EQ(status->currentMessage().toStdString(), std::string("Not a web link, not opened: ") + link);
  }
  EXPECT_TRUE(form.workspace().referers.empty());
  form.close();
}

TEST_F(MainWindowTest, ListSurfacePaintsTheLogHeaderAndKeepsItsLayout) {
  const std::string data = DataDir();
  {
    TForm1 form(ui, env);
    ASSERT_TRUE(form.FormCreate());
    form.ShowForm();
    // Waits up to 5000 ms for the engine to start before reading page rows.
    WaitFor([&] { return form.engine().started; }, 5000);
    ASSERT_TRUE(form.engine().started);
    QApplication::processEvents();

    // No producers yet: the log view shows its strips and header only.
    views::ViewEngine& e = form.engine();
    EXPECT_EQ(e.currentMode, views::kModeLog);
    const int headerTop = e.GetStringPosition(views::kRowHeader);
    ASSERT_GE(headerTop, 0);
    // Converts the header's pixel top to a page row index by dividing by the row height.
    const views::TDataS& header = e.page.rows[headerTop / views::kRowHeight];
    EXPECT_EQ(header.cells[0].text, e.Current().columns[0].title);
    EXPECT_FALSE(header.cells[0].text.empty());

    auto* list = form.findChild<ListSurface*>("ListSurface");
    ASSERT_NE(list, nullptr);
    const QImage& image = list->Render();
    // Counts pixels darker than gray 100 in the header strip within the first 400 pixels; more
    // than 20 counts as drawn titles.
    int dark = 0;
    for (int y = headerTop; y < headerTop + views::kRowHeight; ++y)
      for (int x = 0; x < std::min(image.width(), 400); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 20) << "header titles drawn";

    // Changes a column width of another mode; the restarted form must restore it, so widths are
    // saved for every mode, not only the current one.
    e.modes[views::kModeMails].columns[1].width = 333;
    form.close();
  }
  TForm1 again(ui, env);
  ASSERT_TRUE(again.FormCreate());
  EXPECT_EQ(again.engine().modes[views::kModeMails].columns[1].width, 333);
  again.close();
}

TEST_F(MainWindowTest, ProcessMenuWritesMonthsAndReadsThemBack) {
  const std::string log = dir.file("access.log");
  testing::WriteAll(log,
                    "10.0.0.1 - - [25/Oct/2015:10:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.1 - - [25/Oct/2015:10:00:05 +0100] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.2 - - [02/Nov/2015:08:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n");
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  // Let start-up step 1 run first (with no site it reads nothing).
  WaitFor([&] { return ws.pendingCommand != core::kStepEndOfStartUp; }, 5000);
  store::TDownloads& profile = ws.data.hostingProfiles.emplace_back();
  profile.inUse = 1;
  // A 3-hour correction is stored as a fraction of a day: 3 / 24 = 0.125.
  profile.correctionHours = 3;
  const int site = logs::AddSite(ws.data, "example.com");
  ASSERT_GE(site, 0);
  ws.currentSite = site;
  ASSERT_EQ(logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log}), 1);

  form.findChild<QAction*>("N27")->trigger();
  EXPECT_TRUE(form.logRuns().creating());
  EXPECT_FALSE(form.findChild<QAction*>("N27")->isEnabled());  // log actions off while processing
  bool sawReading = false;
  // Inside the wait, logReading must match "creating or reading" at every poll, and the reading
  // phase must be seen at least once.
  WaitFor([&] {
    // The views show "Loading..." while the month files are closed:
    // processing rewrites them, then they are read again.
    EXPECT_EQ(form.engine().logReading, form.logRuns().creating() || form.logRuns().reading());
    sawReading |= form.logRuns().reading();
    return !form.logRuns().creating() && !form.logRuns().reading();
  });

  ASSERT_FALSE(form.logRuns().creating() || form.logRuns().reading());
  EXPECT_TRUE(sawReading);
  EXPECT_FALSE(form.engine().logReading);
  EXPECT_DOUBLE_EQ(form.logRuns().database().timeCorrection, 3 / 24.0);
  EXPECT_TRUE(form.findChild<QAction*>("N27")->isEnabled());
  // The three lines span two months, so processing writes two month entries; the two distinct
  // addresses give two visitors.
  EXPECT_EQ(form.logRuns().database().logData.size(), 2u);  // October and November
  EXPECT_EQ(form.logRuns().database().totalVisitors, 2);
  EXPECT_EQ(form.windowTitle().toStdString(), "Vondrel: example.com");
}

TEST_F(MainWindowTest, DownloadMenuFetchesUnpacksAndProcesses) {
  core::MakeFolders(dir.file("ftp/logs/"), 0700);
  // The gzip archive holds one October and one November line, so unpacking and processing should
  // yield two months.
  testing::WriteDated(dir.file("ftp/logs/access.log.gz"),
                      testing::GzipBytes("10.0.0.1 - - [25/Oct/2015:10:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"M\"\n"
                                         "10.0.0.2 - - [02/Nov/2015:08:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"M\"\n"),
                      2015, 11, 2);
  // Runs a local FTP server over the ftp folder with user "u" and password "pw"; a positive port
  // means it is listening.
  testing::PeerProcess ftp("log_server.py", {"ftp", dir.file("ftp"), "u", "pw"});
  ASSERT_GT(ftp.port(), 0);
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  WaitFor([&] { return ws.pendingCommand != core::kStepEndOfStartUp; }, 5000);
  store::TDownloads p = logs::NewHostingProfile("host");
  p.host = "127.0.0.1:" + std::to_string(ftp.port());
  p.user = "u";
  p.password = "pw";
  p.files = "access";
  p.viaFtp = 1;
  logs::AddHosting(ws.data, p);
  ws.currentSite = logs::AddSite(ws.data, "example.com");

  form.findChild<QAction*>("N23")->trigger();
  EXPECT_TRUE(form.logRuns().downloading());
  EXPECT_FALSE(form.findChild<QAction*>("N23")->isEnabled());
  auto busy = [&] { return form.logRuns().downloading() || form.logRuns().creating() || form.logRuns().reading(); };
  // Waits for all three phases to end and for month data to exist, because downloading alone would
  // leave logData empty.
  WaitFor([&] { return !busy() && !form.logRuns().database().logData.empty(); });
  ASSERT_FALSE(busy());
  EXPECT_TRUE(form.findChild<QAction*>("N23")->isEnabled());
  EXPECT_EQ(form.logRuns().database().logData.size(), 2u);
  ASSERT_EQ(ws.data.sites[0].logFiles.size(), 1u);
  const std::string& path = ws.data.sites[0].logFiles[0].path;
  // The downloaded file lands in a folder named after the site, and its unpacked name traces back
  // to access.log.
  EXPECT_NE(path.find("/example.com/"), std::string::npos) << path;
  EXPECT_EQ(logs::UnpackedSourceName(path.substr(path.rfind('/') + 1)), "access.log") << path;
}

// The page row of the first visitor of the log view, -1 when none is shown.
int FirstVisitorRow(const views::ViewEngine& e) {
  // Only used page rows are scanned; visitor rows carry itemNumber 1 or more, while headings and
  // strips do not.
  for (int i = 0; i < e.page.used; ++i)
    if (e.page.rows[i].itemNumber >= 1) return i;
  return -1;
}

TEST_F(MainWindowTest, VisitorsShowTheirDetailsMenuAndFilter) {
  const std::string log = dir.file("access.log");
  testing::WriteAll(log,
                    "10.0.0.1 - - [25/Oct/2015:10:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.1 - - [25/Oct/2015:10:00:05 +0100] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.2 - - [25/Oct/2015:11:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n"
                    "10.1.0.3 - - [26/Oct/2015:08:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n");
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  core::Workspace& ws = form.workspace();
  WaitFor([&] { return ws.pendingCommand != core::kStepEndOfStartUp; });
  const int site = logs::AddSite(ws.data, "example.com");
  ws.currentSite = site;
  ASSERT_EQ(logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log}), 1);
  form.logRuns().N27Click();
  WaitFor([&] { return !form.logRuns().creating() && !form.logRuns().reading() && ws.pendingCommand != core::kStepRefreshView; });
  QApplication::processEvents();

  views::ViewEngine& e = form.engine();
  ASSERT_EQ(e.currentMode, views::kModeLog);
  const int row = FirstVisitorRow(e);
  ASSERT_GE(row, 0);
  EXPECT_EQ(e.page.rows[row].cells[0].text, "10.0.0.1");
  EXPECT_EQ(e.page.rows[row - 1].rowKind, views::kRowDayHeading);

  // A click on the visitor shows its hits below the list.
  e.MouseDown(views::MouseButton::Left, {}, 10, row * views::kRowHeight + 5);
  e.MouseUp(views::MouseButton::Left, {}, 10, row * views::kRowHeight + 5);
  const int pane = e.modes[views::kModeLog].listRows;
  ASSERT_GT(e.page.used, pane + 2);
  EXPECT_EQ(e.page.rows[pane].cells[0].text, "Detailed Log:");
  EXPECT_EQ(e.page.rows[pane + 1].cells[4].text, "GET / HTTP/1.1");
  EXPECT_EQ(e.page.rows[pane + 2].cells[4].text, "GET /a.html HTTP/1.1");

  // The right press offers the note and the address filters.
  views::ListInteraction& rows = form.rowInteraction();
  // An empty showMenu keeps the right press from opening a real popup, while rows.menu is still
  // filled.
  rows.hooks.showMenu = [](const views::RowMenu&, int, int) {};
  e.MouseDown(views::MouseButton::Right, {}, 10, row * views::kRowHeight + 5);
  e.MouseUp(views::MouseButton::Right, {}, 10, row * views::kRowHeight + 5);
  std::vector<std::string> captions;
  for (const views::MenuEntry& m : rows.menu) captions.push_back(m.caption);
  for (const char* want : {"Add Note", "IP filter 10.0", "IP filter 10.0.0", "IP filter 10.0.0.1", "WHOIS: RIPE"})
    EXPECT_NE(std::find(captions.begin(), captions.end(), want), captions.end()) << want;

  // "IP filter 10.0" filters the two visitors of 10.0.x.x.
  const auto it = std::find_if(rows.menu.begin(), rows.menu.end(),
                               [](const views::MenuEntry& m) { return m.caption == "IP filter 10.0"; });
  ASSERT_NE(it, rows.menu.end());
  rows.MenuButtonClick(e, *it);
  WaitFor([&] { return !form.logView().filterThread().busy() && ws.pendingCommand != core::kStepRefreshView; });
  QApplication::processEvents();
  EXPECT_TRUE(e.logFilterResult);
  // The filter result opens as the last entry of the log strip.
  EXPECT_EQ(e.modes[views::kModeLog].currentTab, static_cast<int>(e.logStrip.entries.size()) - 1);
  ASSERT_EQ(form.logView().view().filter().size(), 2u);
  int shown = 0;
  // Counts visitor rows in the list part only, leaving out the detail rows below it.
  for (int i = 0; i < e.modes[views::kModeLog].listRows; ++i)
    if (e.page.rows[i].itemNumber >= 1) ++shown;
  EXPECT_EQ(shown, 2);
  form.close();
}

// Waits for start-up step 1 and for the log runs.
void WaitForRuns(TForm1& form) {
  // Start-up step 1 and both log phases must be done before the test adds or reads data.
  WaitFor([&] {
    return form.workspace().pendingCommand != core::kStepEndOfStartUp && !form.logRuns().creating() && !form.logRuns().reading();
  });
}

// Presses the page row of `kind` at x.
void PressRow(TForm1& form, int kind, int x) {
  views::ViewEngine& e = form.engine();
  // GetStringPosition gives the pixel top of the first row of that kind; a negative value means no
  // such row and fails the test.
  const int top = e.GetStringPosition(kind);
  ASSERT_GE(top, 0) << kind;
  e.MouseDown(views::MouseButton::Left, {}, x, top + 5);
  e.MouseUp(views::MouseButton::Left, {}, x, top + 5);
}

TEST_F(MainWindowTest, TrafficTabComputesSortsAndFilters) {
  const std::string log = dir.file("access.log");
  std::string text;
  // Three hits on 25 October at 250 bytes and three on 26 October at 260 bytes give October 1530
  // bytes; one November hit gives 512.
  for (int day : {25, 26})
    for (const char* ip : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
      text += std::string(ip) + " - - [" + std::to_string(day) +
              "/Oct/2015:10:00:00 +0100] \"GET /a.html HTTP/1.1\" 200 " + std::to_string(day * 10) +
              " \"-\" \"Mozilla/5.0\"\n";
  text += "10.0.0.9 - - [02/Nov/2015:08:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n";
  testing::WriteAll(log, text);
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  core::Workspace& ws = form.workspace();
  WaitForRuns(form);
  const int site = logs::AddSite(ws.data, "example.com");
  // The site is set on both the workspace and the engine, so the view and the runs agree on it.
  ws.currentSite = form.engine().currentSite = site;
  logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log});
  form.findChild<QAction*>("N27")->trigger();
  WaitForRuns(form);
  ASSERT_EQ(form.logRuns().database().logData.size(), 2u);

  logs::ReportView& view = form.reports().view();
  view.reports[logs::kReportTraffic].interval.all = 1;
  view.reports[logs::kReportTraffic].period = logs::kByMonth;
  views::ViewEngine& e = form.engine();
  e.CreateDataSBegin(views::kModeLog);
  // kTabWidth + 10 lands inside the second tab of the strip.
  PressRow(form, views::kRowTabStrip, views::kTabWidth + 10);  // "Traffic"
  ASSERT_EQ(e.currentMode, views::kModeTrafficReports);
  const logs::TReports& traffic = view.reports[logs::kReportTraffic];
  ASSERT_TRUE(traffic.ready);
  // With monthly periods over all time, the items are the year and its two months.
  EXPECT_EQ(e.Current().itemCount, 3);  // 2015 and its two months
  std::vector<std::string> cells;
  for (int i = 0; i < e.page.used; ++i) cells.push_back(e.page.rows[static_cast<size_t>(i)].cells[0].text);
  for (const char* t : {"Filter:", "Interval:", "Report type:", "View type:", "2015     (2)", "October", "November"})
    EXPECT_NE(std::find(cells.begin(), cells.end(), t), cells.end()) << t;
  // The row after the first item row shows the interval in its last column, clickable as
  // kClickInterval.
  const int intervalRow = e.GetStringPosition(views::kRowItem) / views::kRowHeight + 1;
  EXPECT_EQ(e.page.rows[static_cast<size_t>(intervalRow)].cells[views::kMaxColumns - 1].text, "All time");
  EXPECT_EQ(e.page.rows[static_cast<size_t>(intervalRow)].cells[views::kMaxColumns - 1].clickKind,
            logs::kClickInterval);

  // The "Traffic" header: October (1530 bytes) has more than November (512).
  PressRow(form, views::kRowHeader, e.Current().columns[2].left + 20);
  EXPECT_EQ(traffic.sort[3], views::kSortAscending);
  EXPECT_EQ(traffic.rows[1].label, "November");
  PressRow(form, views::kRowHeader, e.Current().columns[2].left + 20);
  EXPECT_EQ(traffic.sort[3], views::kSortDescending);
  EXPECT_EQ(traffic.rows[1].label, "October");

  views::SearchQuery q;
  q.text = "nov";
  // "nov" matches November, so the result holds the year and that one month, and the year label
  // counts one month instead of two.
  EXPECT_EQ(view.Filter(q, e.Current().currentTab), 2);
  EXPECT_EQ(e.currentMode, views::kModeTrafficReports);
  EXPECT_EQ(e.Current().currentTab, 7);
  EXPECT_EQ(view.reports[logs::kReportFilter].rows[0].label, "2015     (1)");
  q.text = "december";
  EXPECT_EQ(view.Filter(q, e.Current().currentTab), 0);
  // The "No match found" status for the empty result is checked only after pending events run.
  QApplication::processEvents();
  EXPECT_EQ(form.statusBar()->currentMessage().toStdString(), "No match found");
  form.close();
}

}  // namespace
}  // namespace vondrel::app
