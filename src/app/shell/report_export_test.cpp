// Saving the shown traffic report from the window: the Log menu's entries
// and the report view's row menu, shown as the real popup and chosen with
// the keyboard, write the page and the CSV of the report on the screen.
#include "app/shell/report_export.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/shell/report_wiring.h"
#include "logs/reports/report_text.h"
#include "logs/sites/site_ops.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

// Pumps events in 20 ms slices until done() holds or 30 s pass; a timeout does not fail the test,
// and the expectations that follow catch it.
void WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(MainWindowTest, ShownReportSavesAsPageAndCsvFromBothMenus) {
  const std::string log = dir.file("access.log");
  std::string text;
  // Two addresses times two days give four log lines across October and November 2015, so a
  // by-month report has two month rows.
  for (const char* ip : {"10.0.0.1", "10.0.0.2"})
    for (const char* day : {"25/Oct", "02/Nov"})
      text += std::string(ip) + " - - [" + day + "/2015:10:00:00 +0100] \"GET /<b>.html HTTP/1.1\" 200 700 \"-\" \"M\"\n";
  testing::WriteAll(log, text);
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  core::Workspace& ws = form.workspace();
  // Idle means the pending command is not 1 and the log runs neither create nor read; both waits
  // use it.
  auto idle = [&] { return ws.pendingCommand != 1 && !form.logRuns().creating() && !form.logRuns().reading(); };
  WaitUntil(idle);
  const int site = logs::AddSite(ws.data, "example.com");
  ws.currentSite = form.engine().currentSite = site;
  logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log});
  // The wait after the trigger lets any log run it starts finish before the report is built.
  form.findChild<QAction*>("N27")->trigger();
  WaitUntil(idle);

  ReportExport& exporter = form.reports().exporter();
  QMenu* logMenu = form.findChild<QMenu*>("Log1");
  QAction* savePage = form.findChild<QAction*>("SaveReportPage");
  QAction* saveCsv = form.findChild<QAction*>("SaveReportCsv");
  ASSERT_TRUE(logMenu && savePage && saveCsv);
  // Emitting aboutToShow runs the menu's enable and disable logic without opening the menu.
  emit logMenu->aboutToShow();
  EXPECT_EQ(savePage->text().toStdString(), "Save report as page...");
  EXPECT_FALSE(savePage->isEnabled());  // the log view shows no report

  logs::ReportView& view = form.reports().view();
  // The whole interval is used, grouped by month; CreateDataS then computes the chosen report,
  // which must come out ready and be the one the exporter treats as shown.
  view.reports[logs::kReportTraffic].interval.all = 1;
  view.reports[logs::kReportTraffic].period = logs::kByMonth;
  views::ViewEngine& e = form.engine();
  e.CreateDataSBegin(views::kModeTrafficReports);
  e.modes[views::kModeTrafficReports].currentTab = logs::ReportView::TabOf(logs::kReportTraffic);
  view.Choose(logs::kReportTraffic);
  e.CreateDataS();
  const logs::TReports& traffic = view.reports[logs::kReportTraffic];
  ASSERT_TRUE(traffic.ready);
  ASSERT_EQ(exporter.Shown(), logs::kReportTraffic);
  emit logMenu->aboutToShow();
  EXPECT_TRUE(savePage->isEnabled());

  std::string suggested;
  std::string target = dir.file("report.html");
  // Replacing askPath avoids the file dialog; it records the suggested name and returns the path
  // set just before each save.
  exporter.askPath = [&](ReportFile, const std::string& name) {
    suggested = name;
    return target;
  };
  savePage->trigger();
  EXPECT_EQ(suggested, "example.com Traffic.html");
  const std::string page = testing::ReadAll(dir.file("report.html"));
  EXPECT_NE(page.find("<title>Vondrel: example.com - Traffic</title>"), std::string::npos);
  EXPECT_NE(page.find(">October</td>"), std::string::npos) << page;
  // With two months of data the page is expected to draw its chart as a polyline.
  EXPECT_NE(page.find("<polyline"), std::string::npos);  // October and November of 2015

  // The row menu of a report row ends with the two entries; Return on the
  // CSV entry saves the report's CSV.
  target = dir.file("report.csv");
  std::vector<std::string> captions;
  // Polls every 20 ms for the row menu, records its captions, makes the CSV entry active and
  // presses Return on it.
  std::function<void()> choose = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      QTimer::singleShot(20, choose);
      return;
    }
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) captions.push_back(a->text().toStdString());
    for (QAction* a : menu->actions())
      if (a->text() == "Save report as CSV...") menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
  };
  // The timer is started before the right-click because a modal popup runs its own event loop
  // inside MouseUp, and only timers queued earlier can reach it.
  QTimer::singleShot(20, choose);
  int row = -1;
  // The November row is found by the text of its first cell; y = row × kRowHeight + 5 lands inside
  // that row.
  for (int i = 0; i < e.page.used && row < 0; ++i)
    if (e.page.rows[static_cast<size_t>(i)].cells[0].text == "November") row = i;
  ASSERT_GE(row, 0);
  e.MouseDown(views::MouseButton::Right, {}, 10, row * views::kRowHeight + 5);
  e.MouseUp(views::MouseButton::Right, {}, 10, row * views::kRowHeight + 5);
  WaitUntil([&] { return testing::ReadAll(dir.file("report.csv")).size() > 0; });
  EXPECT_EQ(captions, (std::vector<std::string>{"Copy", "Save report as page...", "Save report as CSV..."}));
  EXPECT_EQ(testing::ReadAll(dir.file("report.csv")), logs::ReportAsCsv(traffic));

  // A file that cannot be written is named to the user.
  std::string box;
  // Polls every 10 ms for the modal message box, keeps its text and presses OK.
  std::function<void()> answer = [&] {
    if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box = b->text().toStdString();
      b->button(QMessageBox::Ok)->click();
    } else {
      QTimer::singleShot(10, answer);
    }
  };
  // It is queued before Save because the error box is modal and blocks Save until it is closed.
  QTimer::singleShot(0, answer);
  // The folder no/such does not exist, so the write fails and Save returns false.
  EXPECT_FALSE(exporter.Save(ReportFile::Page, dir.file("no/such/r.html")));
  EXPECT_EQ(box, "File write error: " + dir.file("no/such/r.html"));
  form.close();
}

}  // namespace
}  // namespace vondrel::app
