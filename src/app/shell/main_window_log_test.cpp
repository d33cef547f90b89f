// The log edition as a user meets it in the real main window: the detailed
// log follows the cursor, moving around the list, the search's answer, the
// status line after a job, and what an empty report says.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>

#include <string>

#include "app/common/list_surface.h"
#include "app/logs/site_commands.h"
#include "app/shell/log_view_shell.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/shell/report_wiring.h"
#include "app/shell/search_panel.h"
#include "logs/sites/site_ops.h"
#include "testing/file_fixtures.h"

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

}  // namespace
}  // namespace vondrel::app
