#include "book/sales_report_view.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "book/order_book.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

TEST(SalesReportView, ShowsTheTabsReportWithMoneyAndProfitColumns) {
  store::ProgramData data;
  std::vector<store::TOrders> orders(2);
  for (store::TOrders& o : orders) {
    o.inUse = 1;
    o.orderFolder = kDoneOrders;
    o.source = kRegNow;
    o.created = util::EncodeDate(2026, 4, 2);
    o.lines.resize(1);
    o.lines[0].quantity = 2;
    o.lines[0].lineTotal = 1500;
    o.profit = 700;
  }
  SalesReportView view(data);
  view.tables = [&orders] {
    SalesTables t;
    t.orders = &orders;
    return t;
  };
  view.reports[2].interval.all = 1;
  view.reports[3].interval.all = 1;
  // Tab 2 of the strip is report 3 (registration services): one period
  // holding one row, computed when first asked for.
  EXPECT_EQ(view.ItemCount(views::kModeSalesReports, 2), 2);
  EXPECT_EQ(view.ItemCount(views::kModeTrafficReports, 2), 0);

  auto page = std::make_unique<views::ViewPage>();
  page->capacity = views::kPageRows;
  views::TViewMode mode;
  mode.currentTab = 2;
  view.Produce(views::kModeSalesReports, mode, *page);
  ASSERT_GE(page->used, 3);
  const views::TDataS& last = page->rows[static_cast<size_t>(page->used - 1)];
  EXPECT_EQ(last.cells[0].text, "RegNow");
  EXPECT_EQ(last.cells[1].text, "4");
  EXPECT_EQ(last.cells[2].text, "3 000");
  EXPECT_EQ(last.cells[3].text, "1 400");
  EXPECT_EQ(page->rows[0].cells[0].text, util::chooseText(RU("Фильтр:"), "Filter:"));

  // A press on the row gives the orders behind it; a heading gives none.
  std::vector<int32_t> shown;
  view.showOrders = [&shown](const std::vector<int32_t>& o) { shown = o; };
  EXPECT_FALSE(view.ClickRow(0));
  EXPECT_TRUE(view.ClickRow(1));
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 1}));

  // New orders reach the report once the tables are dropped.
  orders[1].orderFolder = kCancelledOrders;
  view.Invalidate();
  view.reports[3].interval.all = 1;
  page->Clear();
  view.Produce(views::kModeSalesReports, mode, *page);
  EXPECT_EQ(page->rows[static_cast<size_t>(page->used - 1)].cells[2].text, "1 500");
}

// The heading block's values are pressed as the list would: each press
// edits the report's definition, stores it in the report's slot and
// computes the report again.
class SalesHeadingTest : public ::testing::Test {
 protected:
  SalesHeadingTest() {
    data.settings[store::kSetReportShowBlank].on = 0;  // periods without sales stay out
    // Two done RegNow orders in 2025 and 2026, one RegSoft order in 2026.
    const double dates[] = {util::EncodeDate(2025, 3, 2), util::EncodeDate(2026, 4, 2), util::EncodeDate(2026, 4, 9)};
    const uint8_t sources[] = {kRegNow, kRegNow, kRegSoft};
    orders.resize(3);
    for (size_t i = 0; i < orders.size(); ++i) {
      store::TOrders& o = orders[i];
      o.inUse = 1;
      o.orderFolder = kDoneOrders;
      o.source = sources[i];
      o.created = dates[i];
      o.lines.resize(1);
      o.lines[0].quantity = 1;
      o.lines[0].lineTotal = 100;
    }
    moneys.resize(2);
    for (size_t i = 0; i < moneys.size(); ++i) {
      moneys[i].inUse = 1;
      moneys[i].type = 1;
      moneys[i].amount = 50;
      moneys[i].categoryIndex = -1;
      moneys[i].date = dates[i];
    }
    view.tables = [this] {
      SalesTables t;
      t.orders = &orders;
      t.moneys = &moneys;
      return t;
    };
    view.editInterval = [](util::BigTime& t) {
      t = util::BigTime{};
      t.all = 1;
      return true;
    };
    view.chooseOption = [this](const std::vector<std::string>& items, int current, int, int) {
      offered = items;
      offeredCurrent = current;
      return pick;
    };
    view.selectionSources = [](int kind) {
      std::vector<views::SelectionSource> s;
      if (kind == kKeySources)
        for (const char* name : {"", "", "RegNow", "RegSoft"}) s.push_back({"", name, -1});
      return s;
    };
    view.choiceDialog = [this](std::vector<views::ChoiceEntry>& entries) {
      for (size_t i = 0; i < entries.size(); ++i) entries[i].ticked = i == ticked;
      return true;
    };
  }
  // Shows report tab `tab` and presses the value of the heading line `label`.
  bool Press(int tab, const std::string& label) {
    mode.currentTab = tab;
    Show();
    for (int r = 0; r < page->used; ++r) {
      const views::TDataS& row = page->rows[static_cast<size_t>(r)];
      if (row.cells[0].text != label) continue;
      const views::TStringX& cell = row.cells[views::kMaxColumns - 1];
      views::CellPress p{views::kModeSalesReports, r + 1, views::kMaxColumns, &row, &cell, {}, false};
      return view.ClickCell(p);
    }
    ADD_FAILURE() << "no heading line " << label;
    return false;
  }
  void Show() {
    page->Clear();
    view.Produce(views::kModeSalesReports, mode, *page);
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const views::TReportData& d : view.reports[SalesReportView::ReportOfTab(mode.currentTab)].rows)
      labels.push_back(d.label);
    return labels;
  }
  const store::TReportSlot& Slot(int report) const { return data.reportSlots[static_cast<size_t>(report - 1)]; }

  util::ScopedLanguage english{1};
  store::ProgramData data;
  std::vector<store::TOrders> orders;
  std::vector<store::TMoneys> moneys;
  SalesReportView view{data};
  std::unique_ptr<views::ViewPage> page = [] {
    auto p = std::make_unique<views::ViewPage>();
    p->capacity = views::kPageRows;
    return p;
  }();
  views::TViewMode mode;
  std::vector<std::string> offered;
  int offeredCurrent = -1;
  int pick = -1;
  size_t ticked = 0;
};

TEST_F(SalesHeadingTest, IntervalPeriodTypeAndSelectionsAreEditedStoredAndRebuilt) {
  // Report 3 (tab 2): the interval press takes all time; both years' orders count.
  ASSERT_TRUE(Press(2, "Interval:"));
  EXPECT_EQ(Slot(3).interval.all, 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"2025 March", "RegNow", "2026 April     (2)", "RegNow", "RegSoft"}));

  // The period chooser offers the two periods with the current one chosen.
  pick = 1;
  ASSERT_TRUE(Press(2, "Report type:"));
  EXPECT_EQ(offered, (std::vector<std::string>{"by Month", "by Year"}));
  EXPECT_EQ(offeredCurrent, 0);
  EXPECT_EQ(Slot(3).period, 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"2025", "RegNow", "2026     (2)", "RegNow", "RegSoft"}));
  pick = -1;  // the drop-down closed without a choice: nothing changes
  ASSERT_TRUE(Press(2, "Report type:"));
  EXPECT_EQ(Slot(3).period, 1);

  // Only RegSoft ticked among the registration services: one heading naming
  // it, one row per period with sales.
  ticked = 3;
  ASSERT_TRUE(Press(2, "Registrators:"));
  ASSERT_EQ(Slot(3).selections[kKeySources].entries.size(), 4u);
  EXPECT_EQ(Slot(3).selections[kKeySources].summary, "RegSoft");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"RegSoft", "2026"}));
  Show();
  EXPECT_EQ(page->rows[4].cells[views::kMaxColumns - 1].text, "RegSoft");  // the heading line shows the choice

  // Report 7 (tab 6): its type chooser and its category selection.
  ASSERT_TRUE(Press(6, "Interval:"));
  pick = 1;
  ASSERT_TRUE(Press(6, "View type:"));
  EXPECT_EQ(offered, (std::vector<std::string>{"Total", "Total by type"}));
  EXPECT_EQ(Slot(7).reportType, 1);
  EXPECT_TRUE(view.reports[7].ready);
  // The press on a line that is not in the block of report 1.
  mode.currentTab = 0;
  Show();
  for (int r = 0; r < page->used; ++r) EXPECT_NE(page->rows[static_cast<size_t>(r)].cells[0].text, "Report type:");
  // Settings survive a fresh read of the slots.
  view.Invalidate();
  EXPECT_EQ(view.reports[3].period, 1);
  EXPECT_EQ(view.reports[7].reportType, 1);
}

TEST(SalesReportView, SelectionCellsByClickKind) {
  const int kinds[] = {views::kClickSelectionFirst, views::kClickSelectionFirst + 1, views::kClickSelectionFirst + 2,
                       views::kClickSelectionFirst + 3, views::kClickSelectionFirst + 4,
                       views::kClickSelectionFirst + 5};
  const int expected[] = {kKeyGoods, kKeyAffiliates, kKeyOffers, kKeySources, kKeyCountries, kKeyCategories};
  for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(SalesReportView::SelectionKindOf(kinds[i]), expected[i]);
  EXPECT_EQ(SalesReportView::SelectionKindOf(views::kClickInterval), -1);
}

}  // namespace
}  // namespace vondrel::book
