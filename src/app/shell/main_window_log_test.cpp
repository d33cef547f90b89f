// The log edition as a user meets it in the real main window: the detailed
// log follows the cursor, moving around the list, the search's answer, the
// status line after a job, and what an empty report says.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <string>

#include "app/common/list_surface.h"
#include "app/logs/site_commands.h"
#include "app/shell/log_view_shell.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/shell/report_wiring.h"
#include "core/registry.h"
#include "app/shell/search_panel.h"
#include "logs/sites/site_ops.h"
#include "testing/file_fixtures.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

using views::ViewEngine;

// Visitor i (0-based) of `days` days from 25 October 2015, `hits` requests
// each, address 10.<tag>.<i / 200>.<i % 200 + 1>; visitor 7 asks for /mail.html.
std::string Visitors(int count, int hits, int tag = 0) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string ip =
        "10." + std::to_string(tag) + "." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1);
    const int day = 25 + i * 3 / count;
    const int minute = i % 60;
    for (int h = 0; h < hits; ++h) {
      char time[64];
      std::snprintf(time, sizeof time, "%02d/Oct/2015:%02d:%02d:%02d +0000", day, 1 + i / 60 % 20, minute, h);
      const std::string page = i == 7 && h == 0 ? "/mail.html" : "/p" + std::to_string(h) + ".html";
      text += ip + " - - [" + time + "] \"GET " + page + " HTTP/1.1\" 200 " + std::to_string(100 + h) +
              " \"-\" \"Mozilla/5.0\"\n";
    }
  }
  return text;
}

class LogWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    BeforeStart();
    form = std::make_unique<TForm1>(ui, env);
    ASSERT_TRUE(form->FormCreate());
    form->resize(1000, 700);
    form->ShowForm();
    Wait();
  }
  void TearDown() override {
    form->close();
    form.reset();
    MainWindowTest::TearDown();
  }
  // Before the window starts (settings of the start).
  virtual void BeforeStart() {}

  // Runs the event loop until start-up step 1, the log jobs and the filter
  // run are done (30 s at most), then lets timer step 2 run.
  void Wait() {
    QElapsedTimer clock;
    clock.start();
    auto busy = [this] {
      return form->workspace().pendingCommand == 1 || form->logRuns().creating() || form->logRuns().reading() ||
             form->logView().filterThread().busy();
    };
    while (busy() && clock.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The one-shot timer of step 2 fires a moment after the job's end.
    clock.restart();
    while (clock.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // A site with one log of `text`, made current and processed.
  int AddProcessedSite(const std::string& domain, const std::string& text) {
    core::Workspace& ws = form->workspace();
    const std::string log = dir.file(domain + ".log");
    testing::WriteAll(log, text);
    const int site = logs::AddSite(ws.data, domain);
    logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log});
    form->sites().SelectSite(site);
    Wait();
    form->logRuns().N27Click();
    Wait();
    return site;
  }
  ViewEngine& engine() { return form->engine(); }
  std::string Status() { return form->statusBar()->currentMessage().toStdString(); }
  // The whole window as a PNG in $VONDREL_PNG_DIR, when that is set.
  void SaveShot(const char* name) {
    if (const char* dir = getenv("VONDREL_PNG_DIR")) form->grab().save(QString(dir) + "/" + name);
  }

  // The address in the detailed log, "" when it shows no visitor.
  std::string DetailAddress() {
    const ViewEngine& e = form->engine();
    const int pane = e.modes[views::kModeLog].listRows;
    if (pane + 1 >= e.page.used || e.page.rows[pane].rowKind != views::kRowHeading) return "";
    return e.page.rows[pane + 1].cells[0].text;
  }
  // The address of the cursor's row on the page, "" when it is not there.
  std::string CursorAddress() {
    const ViewEngine& e = form->engine();
    const int item = e.modes[views::kModeLog].currentItem;
    for (int i = 0; i < e.modes[views::kModeLog].listRows && i < e.page.used; ++i)
      if (e.page.rows[i].itemNumber == item && item >= 1 && e.page.rows[i].rowKind == views::kRowItem)
        return e.page.rows[i].cells[0].text;
    return "";
  }
  // The page row of the visitor `address`, -1 when it is not shown.
  int RowOf(const std::string& address) {
    const ViewEngine& e = form->engine();
    for (int i = 0; i < e.modes[views::kModeLog].listRows && i < e.page.used; ++i)
      if (e.page.rows[i].itemNumber >= 1 && e.page.rows[i].cells[0].text == address) return i;
    return -1;
  }
  void Click(int row) {
    const int y = row * views::kRowHeight + 5;
    engine().MouseDown(views::MouseButton::Left, {}, 10, y);
    engine().MouseUp(views::MouseButton::Left, {}, 10, y);
  }
  // Presses entry `entry` of the tab strip.
  void PressTab(int entry) {
    const int top = engine().GetStringPosition(views::kRowTabStrip);
    ASSERT_GE(top, 0);
    const int x = entry * engine().logStrip.tabWidth + 10;
    engine().MouseDown(views::MouseButton::Left, {}, x, top + 5);
    engine().MouseUp(views::MouseButton::Left, {}, x, top + 5);
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(form->findChild<ListSurface*>("ListSurface"), &press);
  }

  std::unique_ptr<TForm1> form;
};

// The detailed log shows the cursor's visitor, or nothing when the cursor
// is not on the page, after each of the switches a user makes.
TEST_F(LogWindowTest, DetailedLogShowsTheCursorsVisitorAfterEverySwitch) {
  AddProcessedSite("a.example", Visitors(40, 5));
  AddProcessedSite("b.example", Visitors(30, 4, 1));
  form->sites().SelectSite(0);
  Wait();
  ASSERT_EQ(engine().currentMode, views::kModeLog);
  // Scrolled into the list, a visitor further down is chosen.
  engine().ScrollBar1Change(12);
  const int row = RowOf("10.0.0.5");
  ASSERT_GE(row, 0);
  Click(row);
  ASSERT_EQ(DetailAddress(), "10.0.0.5");

  auto consistent = [this](const char* after) {
    const std::string cursor = CursorAddress();
    EXPECT_EQ(DetailAddress(), cursor) << after;
  };
  PressTab(1);  // Traffic
  ASSERT_EQ(engine().currentMode, views::kModeTrafficReports);
  PressTab(0);  // back to the log
  ASSERT_EQ(engine().currentMode, views::kModeLog);
  consistent("the report tab and back");
  EXPECT_EQ(DetailAddress(), "10.0.0.5") << "the chosen visitor stays chosen";

  form->sites().SelectSite(1);
  Wait();
  consistent("another site");
  EXPECT_NE(DetailAddress().rfind("10.0.", 0), 0u) << "no visitor of the first site";

  form->sites().SelectSite(0);
  Wait();
  consistent("the first site again");
  form->logRuns().N27Click();
  Wait();
  consistent("processing");
}


// The scroll bar dragged to its end paints the last visitors at once; the
// page and end keys move the cursor, which stays on the page.
TEST_F(LogWindowTest, ScrollBarEndAndPageKeysShowTheLog) {
  AddProcessedSite("a.example", Visitors(40, 5));
  auto* bar = form->findChild<QScrollBar*>("ScrollBar1");
  ASSERT_NE(bar, nullptr);
  bar->setValue(bar->maximum());
  EXPECT_GE(RowOf("10.0.0.40"), 0) << "the last visitor is painted";
  EXPECT_GE(RowOf("10.0.0.37"), 0) << "the page is full: four visitors of five rows";
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* cursor;
  };
  const Case cases[] = {
      {Qt::Key_Home, Qt::NoModifier, "10.0.0.1"},     {Qt::Key_PageDown, Qt::NoModifier, "10.0.0.6"},
      {Qt::Key_PageDown, Qt::NoModifier, "10.0.0.11"}, {Qt::Key_PageUp, Qt::NoModifier, "10.0.0.6"},
      {Qt::Key_End, Qt::NoModifier, "10.0.0.40"},     {Qt::Key_Home, Qt::ControlModifier, "10.0.0.1"},
      {Qt::Key_End, Qt::ControlModifier, "10.0.0.40"},
  };
  for (const Case& c : cases) {
    Key(c.key, c.mods);
    EXPECT_EQ(CursorAddress(), c.cursor) << c.key;
    EXPECT_EQ(DetailAddress(), c.cursor) << c.key;
  }
}

// Find next in the log: the match becomes the cursor on the page, and the
// status line says "No match found" only when nothing matched.
TEST_F(LogWindowTest, SearchShowsItsMatchAndComplainsOnlyWithout) {
  AddProcessedSite("a.example", Visitors(60, 3));
  SearchPanel& panel = form->searchPanel();
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  form->findChild<QAction*>("N33")->trigger();  // "Search"
  ASSERT_TRUE(panel.IsShown());
  struct Case {
    const char* text;
    const char* cursor;  // the visitor under the cursor; "" none
    const char* status;
  };
  const Case cases[] = {
      {"mail", "10.0.0.8", ""},
      {"mail", "10.0.0.8", "No match found"},  // no second match: the cursor stays
      {"10.0.0.50", "10.0.0.50", ""},
      {"nowhere", "10.0.0.50", "No match found"},
  };
  engine().ScrollBar1Change(150);  // far from the first match
  for (const Case& c : cases) {
    // Typed and entered as a user does.
    panel.field()->clear();
    QTest::keyClicks(panel.field(), c.text);
    QTest::keyClick(panel.field(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Status(), c.status) << c.text;
    EXPECT_EQ(CursorAddress(), c.cursor) << c.text << ": the match is on the page with the cursor";
    EXPECT_EQ(DetailAddress(), c.cursor) << c.text;
    if (&c == &cases[0]) SaveShot("vondrel_search_hit.png");
  }
}

// The processing started from the menu shows its progress and ends with its
// result on the status line; a re-read ends with its own.
TEST_F(LogWindowTest, JobsEndWithTheirResultOnTheStatusLine) {
  QProgressBar* bar = form->findChild<QProgressBar*>("ProgressBar1");
  ASSERT_NE(bar, nullptr);
  struct ShowCounter : QObject {
    int shown = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show) ++shown;
      return false;
    }
  } counter;
  bar->installEventFilter(&counter);
  AddProcessedSite("a.example", Visitors(40, 2));
  EXPECT_GT(counter.shown, 0) << "the progress bar showed";
  EXPECT_FALSE(bar->isVisible());
  const std::string status = Status();
  EXPECT_EQ(status.rfind("Process is complete (", 0), 0u) << status;
  EXPECT_NE(status.find(") - 80 lines, 40 visitors"), std::string::npos) << status;

  form->findChild<QAction*>("N56")->trigger();  // "Read log data"
  Wait();
  EXPECT_EQ(Status().rfind("Log data read: months 1, visitors 40 (", 0), 0u) << Status();
}

// The heading block's row whose label is `label`, null when none.
const views::TDataS* HeadingRow(const ViewEngine& e, const char* label) {
  for (int i = 0; i < e.page.used; ++i)
    if (e.page.rows[i].cells[0].text == label) return &e.page.rows[i];
  return nullptr;
}
constexpr int kNoteCell = views::kMaxColumns - 2;

// A report whose interval misses the site's months says so next to the
// interval; a click there opens the interval dialog, and all time fills it.
TEST_F(LogWindowTest, EmptyReportSaysWhyAndOpensTheIntervalDialog) {
  AddProcessedSite("a.example", Visitors(40, 2) +
                                    "10.9.0.1 - - [02/Nov/2015:08:00:00 +0000] \"GET / HTTP/1.1\" 200 512 \"-\" \"M\"\n");
  // The reports start on the last 90 days, long after 2015.
  PressTab(1);  // Traffic
  ASSERT_EQ(engine().currentMode, views::kModeTrafficReports);
  const views::TDataS* interval = HeadingRow(engine(), "Interval:");
  ASSERT_NE(interval, nullptr);
  const views::TStringX& note = interval->cells[kNoteCell];
  EXPECT_EQ(note.text, "No data in this interval; the site has data from October 2015 to November 2015");
  EXPECT_EQ(note.clickKind, logs::kClickInterval);
  SaveShot("vondrel_empty_report.png");

  std::string dialog;
  std::function<void()> answer = [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      QTimer::singleShot(10, answer);
      return;
    }
    dialog = w->objectName().toStdString();
    if (auto* all = w->findChild<QCheckBox*>("AllTime")) all->setChecked(true);
    if (auto* ok = w->findChild<QPushButton*>("Ok")) ok->click();
  };
  QTimer::singleShot(0, answer);
  const int row = static_cast<int>(interval - engine().page.rows.data());
  const int y = row * views::kRowHeight + 5;
  engine().MouseDown(views::MouseButton::Left, {}, note.left + 20, y);
  engine().MouseUp(views::MouseButton::Left, {}, note.left + 20, y);
  EXPECT_EQ(dialog, "GetTimeU");
  interval = HeadingRow(engine(), "Interval:");
  ASSERT_NE(interval, nullptr);
  EXPECT_EQ(interval->cells[views::kMaxColumns - 1].text, "All time");
  EXPECT_EQ(interval->cells[kNoteCell].text, "");
  EXPECT_GT(engine().Current().itemCount, 0);
}

// The hour reports by month name their figure: rounded averages per day.
TEST_F(LogWindowTest, HourReportNamesItsFigure) {
  AddProcessedSite("a.example", Visitors(40, 2));
  logs::TReports& traffic = form->reports().view().reports[logs::kReportTraffic];
  traffic.interval.all = 1;
  traffic.period = logs::kByMonth;
  traffic.reportType = logs::kTrafficVisitorHours;
  PressTab(1);
  ASSERT_EQ(engine().currentMode, views::kModeTrafficReports);
  const views::TDataS* type = HeadingRow(engine(), "View type:");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->cells[views::kMaxColumns - 1].text, "Visitors by Hours");
  EXPECT_EQ(type->cells[kNoteCell].text, "average per day");
  EXPECT_EQ(HeadingRow(engine(), "Interval:")->cells[kNoteCell].text, "");
}

// The full edition: the log menu filters by clients. With no client linked
// the list stays as it was; then every visit of a client, and the first
// visit of each, each under its client's line.
class FullLogWindowTest : public LogWindowTest {
 protected:
  void BeforeStart() override { ASSERT_TRUE(core::WriteRegistry("Edition", "full")); }
  void TearDown() override {
    LogWindowTest::TearDown();
    util::logEdition = 1;
  }
  // The visitors of the list part, each with the client line above it ("" none).
  std::vector<std::pair<std::string, std::string>> Listed() {
    std::vector<std::pair<std::string, std::string>> out;
    const ViewEngine& e = engine();
    std::string line;
    for (int i = 0; i < e.modes[views::kModeLog].listRows && i < e.page.used; ++i) {
      const views::TDataS& r = e.page.rows[i];
      if (r.rowKind == views::kRowVisitorWithNote) line = r.cells[0].text;
      if (r.rowKind != views::kRowItem || r.itemNumber < 1 || r.cells[0].text.empty()) continue;
      out.emplace_back(r.cells[0].text, line);
      line.clear();
    }
    return out;
  }
};

TEST_F(FullLogWindowTest, LogMenuFiltersByClients) {
  ASSERT_EQ(util::logEdition, 0);
  AddProcessedSite("a.example", Visitors(60, 1));
  for (const char* name : {"N53", "N55", "N57"}) {
    EXPECT_TRUE(form->findChild<QAction*>(name)->isVisible()) << name;
    EXPECT_TRUE(form->findChild<QAction*>(name)->isEnabled()) << name;
  }
  const auto before = Listed();
  ASSERT_FALSE(before.empty());
  form->findChild<QAction*>("N53")->trigger();
  Wait();
  EXPECT_EQ(Status(), "No match found");
  EXPECT_EQ(engine().modes[views::kModeLog].currentTab, 0);
  EXPECT_EQ(Listed(), before);

  // Anna came from two addresses, Boris from one; a client deleted takes no part.
  core::Workspace& ws = form->workspace();
  ws.users.resize(3);
  const char* names[] = {"Gone", "Anna", "Boris"};
  const std::vector<std::string> addresses[] = {{"10.0.0.3"}, {"10.0.0.9", "10.0.0.5"}, {"10.0.0.8"}};
  for (int c = 0; c < 3; ++c) {
    ws.users[c].inUse = c > 0;
    ws.users[c].data[store::kName - 1] = names[c];
    for (const std::string& a : addresses[c]) ws.clientBook.StrToIPU(c, a);
  }
  ws.users[0].inUse = 0;
  form->logView().Refresh();
  const struct {
    const char* command;
    std::vector<std::pair<std::string, std::string>> listed;
  } cases[] = {
      {"N53", {{"10.0.0.5", "Anna"}, {"10.0.0.8", "Boris"}, {"10.0.0.9", "Anna"}}},
      {"N57", {{"10.0.0.5", "Anna"}, {"10.0.0.8", "Boris"}}},
  };
  for (const auto& c : cases) {
    form->findChild<QAction*>(c.command)->trigger();
    Wait();
    EXPECT_EQ(Status(), "") << c.command;
    EXPECT_NE(engine().modes[views::kModeLog].currentTab, 0) << c.command;
    EXPECT_EQ(Listed(), c.listed) << c.command;
  }

  // "Лог фильтр по Клиенту" from the menu of Boris's line.
  views::RowMenu menu;
  form->rowInteraction().hooks.showMenu = [&menu](const views::RowMenu& m, int, int) { menu = m; };
  int line = -1;
  for (int i = 0; i < engine().page.used && line < 0; ++i)
    if (engine().page.rows[i].rowKind == views::kRowVisitorWithNote && engine().page.rows[i].cells[0].text == "Boris")
      line = i;
  ASSERT_GE(line, 0);
  engine().MouseDown(views::MouseButton::Right, {}, 10, line * views::kRowHeight + 5);
  engine().MouseUp(views::MouseButton::Right, {}, 10, line * views::kRowHeight + 5);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0].tag, 12);
  form->rowInteraction().MenuButtonClick(engine(), menu[0]);
  Wait();
  EXPECT_EQ(Listed(), (std::vector<std::pair<std::string, std::string>>{{"10.0.0.8", "Boris"}}));
}

}  // namespace
}  // namespace vondrel::app
