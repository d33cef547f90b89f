// The traffic reports in a real offscreen main window: choosing a report tab
// computes it, the page shows the heading block and the rows, a header
// press sorts, and a filter builds the search report on the "Filter" tab.
#include "app/report_wiring.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>

#include "app/main_window.h"
#include "app/qt_ui.h"
#include "core/file_ops.h"
#include "logs/site_ops.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

// Gives each test its own configuration directory and its own program and temp folders under a
// fresh temporary directory.
class ReportWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points XDG_CONFIG_HOME into the temp directory, so the configuration the form reads and
    // writes stays out of the user's own; TearDown removes the variable again.
    setenv("XDG_CONFIG_HOME", (dir.path() + "config").c_str(), 1);
    env.programFolder = dir.path() + "prog/";
    env.systemTempFolder = dir.path() + "tmp/";
    core::MakeFolders(env.programFolder, 0700);
    core::MakeFolders(env.systemTempFolder, 0700);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  void Wait(TForm1& form) {
    QElapsedTimer clock;
    clock.start();
    // Pumps events in 20 ms slices while command 1 is pending or the log runs are creating or
    // reading. It gives up after 30 s without failing, so a hang shows up as failed assertions
    // after it.
    while ((form.workspace().pendingCommand == 1 || form.logRuns().creating() || form.logRuns().reading()) &&
           clock.elapsed() < 30000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Presses the page row of `kind` at x.
  static void Press(TForm1& form, int kind, int x, views::Modifiers mods = {}) {
    views::ViewEngine& e = form.engine();
    // The top of the first page row of that kind, in pixels; a negative value means the page has
    // no such row.
    const int top = e.GetStringPosition(kind);
    ASSERT_GE(top, 0) << kind;
    e.MouseDown(views::MouseButton::Left, mods, x, top + 5);
    e.MouseUp(views::MouseButton::Left, mods, x, top + 5);
  }
  static std::vector<std::string> FirstCells(const views::ViewEngine& e) {
    std::vector<std::string> out;
    // Collects the first cell of every used page row, in page order.
    for (int i = 0; i < e.page.used; ++i) out.push_back(e.page.rows[static_cast<size_t>(i)].cells[0].text);
    return out;
  }
  testing::TempDir dir;
  core::ProgramEnvironment env;
  QtUi ui;
};

TEST_F(ReportWiringTest, TrafficTabComputesSortsAndFilters) {
  const std::string log = dir.file("access.log");
  std::string text;
  // Writes three hits on each of two October days, each hit sending day × 10 bytes. That is 3 ×
  // 250 + 3 × 260 = 1530 bytes for October, plus one November hit of 512 bytes.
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
  Wait(form);
  const int site = logs::AddSite(ws.data, "example.com");
  ws.currentSite = form.engine().currentSite = site;
  logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log});
  form.findChild<QAction*>("N27")->trigger();
  Wait(form);
  ASSERT_EQ(form.logRuns().database().logData.size(), 2u);

  logs::ReportView& view = form.reports().view();
  // Sets an all-time interval grouped by month before the tab is chosen, so the report is computed
  // with these settings.
  view.reports[logs::kReportTraffic].interval.all = 1;
  view.reports[logs::kReportTraffic].period = logs::kByMonth;
  views::ViewEngine& e = form.engine();
  e.CreateDataSBegin(views::kModeLog);
  // kTabWidth + 10 falls inside the second tab of the strip.
  Press(form, views::kRowTabStrip, views::kTabWidth + 10);  // "Traffic"
  ASSERT_EQ(e.currentMode, views::kModeTrafficReports);
  const logs::TReports& traffic = view.reports[logs::kReportTraffic];
  ASSERT_TRUE(traffic.ready);
  EXPECT_EQ(e.Current().itemCount, 3);  // 2015 and its two months
  const std::vector<std::string> cells = FirstCells(e);
  for (const char* t : {"Filter:", "Interval:", "Report type:", "View type:", "2015     (2)", "October", "November"})
    EXPECT_NE(std::find(cells.begin(), cells.end(), t), cells.end()) << t;
  // The interval line is the row just after the first item row; its last cell holds the clickable
  // interval text.
  const int intervalRow = e.GetStringPosition(views::kRowItem) / views::kRowHeight + 1;
  EXPECT_EQ(e.page.rows[static_cast<size_t>(intervalRow)].cells[views::kMaxColumns - 1].text, "All time");
  EXPECT_EQ(e.page.rows[static_cast<size_t>(intervalRow)].cells[views::kMaxColumns - 1].clickKind,
            logs::kClickInterval);

  // The "Traffic" header: October (1530 bytes) has more than November (512).
  Press(form, views::kRowHeader, e.Current().columns[2].left + 20);
  EXPECT_EQ(traffic.sort[3], views::kSortAscending);
  EXPECT_EQ(traffic.rows[1].label, "November");
  Press(form, views::kRowHeader, e.Current().columns[2].left + 20);
  EXPECT_EQ(traffic.sort[3], views::kSortDescending);
  EXPECT_EQ(traffic.rows[1].label, "October");

  views::SearchQuery q;
  q.text = "nov";
  // Filter returns the number of matching rows, here the year and November. It stays in traffic
  // reports but switches to tab 7, where the filter report lives.
  EXPECT_EQ(view.Filter(q, e.Current().currentTab), 2);
  EXPECT_EQ(e.currentMode, views::kModeTrafficReports);
  EXPECT_EQ(e.Current().currentTab, 7);
  EXPECT_EQ(view.reports[logs::kReportFilter].rows[0].label, "2015     (1)");
  q.text = "december";
  // With no match it returns 0 and posts a status message; the events are processed before the
  // status bar is read.
  EXPECT_EQ(view.Filter(q, e.Current().currentTab), 0);
  QApplication::processEvents();
  EXPECT_EQ(form.statusBar()->currentMessage().toStdString(), "No match found");
  form.close();
}

}  // namespace
}  // namespace vondrel::app
