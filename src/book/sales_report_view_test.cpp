#include "book/sales_report_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "book/order_book.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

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

}  // namespace
}  // namespace vondrel::book
