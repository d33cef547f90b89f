// The traffic report view on a real view engine: the heading block and its
// clickable cells, the row texts, heading jumps, the drill-down of a row,
// find next and the search report.
#include "logs/reports/report_view.h"

#include <gtest/gtest.h>

#include "testing/scripted_ui.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using views::TReportData;

// Every row gets maxCount 40 and maxAmount 4000, so a count of 40 is the full bar; the page test
// expects barValue 1000 for it.
TReportData Row(const std::string& label, int32_t kind, int32_t count, double amount, double date = 0) {
  TReportData r;
  r.label = label;
  r.kind = kind;
  r.count = count;
  r.amount = amount;
  r.periodDate = date;
  r.maxCount = 40;
  r.maxAmount = 4000;
  return r;
}

// One site on a started 900x600 engine, showing the search report: two month groups of kind -1,
// engine sub-headings of kind -3 and entries with positive kinds.
class ReportViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected texts, such as "All time" and "6 000  Byte", are written for these language and
    // size-unit settings.
    util::interfaceLanguage = 1;
    util::sizeUnit = 1;
    data.sites.resize(1);
    data.sites[0].name = "example.com";
    engine.Init(900, 600);
    engine.currentSite = 0;
    engine.started = true;
    engine.SetReportProducer(&view);
    view.engine = &engine;
    TReports& r = view.reports[kReportSearch];
    r.period = kByMonth;
    r.reportType = kSearchPhrasesByEngine;
    r.interval.all = 1;
    // The May heading's date 45413 is what the drill-down later reports as periodDate for the rows
    // under it.
    r.rows = {Row("May 2024     (3)", -1, 60, 6000, 45413), Row("Google     (2)", -3, 50, 5000),
              Row("red car", 40, 40, 4000),                Row("blue car", 10, 10, 1000),
              Row("Yandex", -3, 0, 0),                     Row("tree", 10, 10, 1000),
              Row("June 2024", -1, 0, 0, 45444),           Row("car wash", 20, 20, 2000)};
    r.ready = true;
    // The current tab must point at the search report before CreateDataSBegin, because that tab
    // decides which report the page is built from.
    engine.modes[views::kModeTrafficReports].currentTab = ReportView::TabOf(kReportSearch);
    engine.CreateDataSBegin(views::kModeTrafficReports);
  }
  // Returns the first used page row whose first cell text is `first`, or nullptr, so tests assert
  // before they dereference it.
  const views::TDataS* PageRow(const std::string& first) const {
    for (int i = 0; i < engine.page.used; ++i)
      if (engine.page.rows[static_cast<size_t>(i)].cells[0].text == first) return &engine.page.rows[static_cast<size_t>(i)];
    return nullptr;
  }

  store::ProgramData data;
  testing::ScriptedUi ui;
  // Declared after data and ui because both are built with references to them, and members are
  // initialised in declaration order.
  views::ViewEngine engine{data};
  ReportView view{data, ui};
};

TEST_F(ReportViewTest, PageShowsTheHeadingBlockAndTheRows) {
  // Eight items, one for each report row; the heading block rows checked below are expected on the
  // page as well.
  EXPECT_EQ(engine.Current().itemCount, 8);
  const struct {
    const char* label;
    const char* value;
    int32_t kind;
  } block[] = {{"Interval:", "All time", kClickInterval},
               {"Report type:", "by Month", kClickPeriod},
               {"View type:", "Phrases by Engines", kClickType}};
  for (const auto& b : block) {
    const views::TDataS* row = PageRow(b.label);
    ASSERT_NE(row, nullptr) << b.label;
    // The value and its click kind sit in the last column, while the label is in the first.
    EXPECT_EQ(row->cells[views::kMaxColumns - 1].text, b.value);
    EXPECT_EQ(row->cells[views::kMaxColumns - 1].clickKind, b.kind);
  }
  ASSERT_NE(PageRow("Filter:"), nullptr);
  const views::TDataS* heading = PageRow("May 2024     (3)");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->rowKind, views::kRowGroupHeading);
  EXPECT_EQ(heading->cells[1].text, "60");
  EXPECT_EQ(heading->cells[2].text, "6 000  Byte");
  EXPECT_EQ(PageRow("Yandex")->rowKind, views::kRowSubHeading);
  EXPECT_EQ(PageRow("Yandex")->cells[1].text, "");  // "0" stays empty
  const views::TDataS* red = PageRow("red car");
  EXPECT_EQ(red->cells[0].clickKind, kClickReportRow);
  EXPECT_EQ(red->cells[1].text, "40");
  // The count 40 equals Row's maxCount of 40, which gives the full bar value of 1000.
  EXPECT_EQ(red->cells[1].barValue, 1000);
  EXPECT_EQ(red->cells[1].percent, 80);  // of the sub-group's 50
  EXPECT_EQ(red->cells[2].text, "4 000");
  EXPECT_EQ(PageRow("car wash")->cells[1].percent, -1);  // a heading without totals
}

TEST_F(ReportViewTest, RowPressDrillsDownAndCellsChangeTheReport) {
  ReportDrillDown seen;
  // The callback only records the drill-down, so its fields can be checked.
  view.filterLog = [&seen](const ReportDrillDown& d) { seen = d; };
  views::CellPress p;
  p.mode = views::kModeTrafficReports;
  p.rowData = PageRow("blue car");
  p.cell = &p.rowData->cells[0];
  // Pressing "blue car" drills down with the date of the enclosing May heading and the name of the
  // enclosing Google sub-heading, without its "(2)" count suffix.
  EXPECT_TRUE(view.ClickCell(p));
  EXPECT_EQ(seen.report, kReportSearch);
  EXPECT_EQ(seen.label, "blue car");
  EXPECT_EQ(seen.periodDate, 45413);
  EXPECT_EQ(seen.subGroup, "Google");
  EXPECT_EQ(seen.reportType, kSearchPhrasesByEngine);

  // The type chooser offers the report's buttons; a new choice is stored.
  std::vector<std::string> offered;
  // Receives the offered names and the current type, and answers with the index of the choice,
  // here kSearchWords.
  view.chooseOption = [&offered](const std::vector<std::string>& items, int current, int, int) {
    offered = items;
    EXPECT_EQ(current, kSearchPhrasesByEngine);
    return kSearchWords;
  };
  p.rowData = PageRow("View type:");
  p.cell = &p.rowData->cells[views::kMaxColumns - 1];
  EXPECT_TRUE(view.ClickCell(p));
  // Seven names, one for each type button of the search report.
  EXPECT_EQ(offered.size(), 7u);
  EXPECT_EQ(view.reports[kReportSearch].reportType, kSearchWords);
  // The choice is also written back to the program data's slot, which is stored at index report -
  // 1.
  EXPECT_EQ(data.reportSlots[kReportSearch - 1].reportType, kSearchWords);
}

TEST_F(ReportViewTest, HeadingPressesJumpBetweenHeadings) {
  const views::TDataS yandex = *PageRow("Yandex");
  struct Case {
    bool ctrl, shift;
    int32_t position;
  } cases[] = {{false, false, 4}, {true, false, 6}, {false, true, 1}};
  for (const Case& c : cases) {
    views::Modifiers m;
    m.ctrl = c.ctrl;
    m.shift = c.shift;
    EXPECT_TRUE(view.HeadingPress(yandex, m));
    // The position is kept per tab in the site's viewPosition.
    EXPECT_EQ(data.sites[0].viewPosition[ReportView::TabOf(kReportSearch)], c.position);
  }
  views::Modifiers ctrl;
  ctrl.ctrl = true;
  view.HeadingPress(*PageRow("June 2024"), ctrl);
  EXPECT_EQ(data.sites[0].viewPosition[ReportView::TabOf(kReportSearch)], 7);  // none below: the last
}

TEST_F(ReportViewTest, FindNextAndTheSearchReport) {
  views::SearchQuery q;
  q.text = "car";
  const int tab = ReportView::TabOf(kReportSearch);
  // Results are 1-based and exclude the start: "red car" (index 2) is 3, "blue car" is 4 and "car
  // wash" is 8; after the last match the result is -1.
  EXPECT_EQ(view.FindNext(q, tab, 0), 3);
  EXPECT_EQ(engine.modes[views::kModeTrafficReports].scrollTop, 1);
  EXPECT_EQ(view.FindNext(q, tab, 3), 4);
  EXPECT_EQ(view.FindNext(q, tab, 4), 8);
  EXPECT_EQ(view.FindNext(q, tab, 8), -1);

  q.text = "wash";
  // Filter returns the number of rows kept: the June heading, relabelled "June 2024(1)", and "car
  // wash". It also switches to the filter report's tab.
  EXPECT_EQ(view.Filter(q, tab), 2);
  EXPECT_EQ(engine.Current().currentTab, ReportView::TabOf(kReportFilter));
  const TReports& f = view.reports[kReportFilter];
  EXPECT_EQ(f.source, kReportSearch);
  ASSERT_EQ(f.rows.size(), 2u);
  EXPECT_EQ(f.rows[0].label, "June 2024(1)");
  ASSERT_NE(PageRow("car wash"), nullptr);
  EXPECT_EQ(PageRow("Interval:")->cells[views::kMaxColumns - 1].clickKind, 0);  // fixed in the search report

  q.text = "nothing";
  // When nothing matches, Filter returns 0, shows the status text and leaves the earlier
  // search-report rows as they were.
  EXPECT_EQ(view.Filter(q, ReportView::TabOf(kReportFilter)), 0);
  EXPECT_EQ(ui.status, "No match found");
  EXPECT_EQ(view.reports[kReportFilter].rows.size(), 2u);
}

}  // namespace
}  // namespace vondrel::logs
