/*
 * Checks the money list's page as a MoneyWindowModel builds it on an 800 x 600 surface. The page
 * holds the tab strip, the header, period rows with balances, the item cells and colours, and the
 * row counts after scrolling, regrouping and accuracy changes. The fixture fixes English and a '.'
 * decimal separator so texts compare exactly. Each test fills `table` first and then calls Open,
 * which rebuilds the book's lists from it. OperationName, PeriodText and RowsFor are also tested
 * directly.
 */
#include "money/money_producer.h"

#include <gtest/gtest.h>

#include "money/money_window_model.h"
#include "money/test_operations.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"
#include "views/colour_list.h"

namespace vondrel::money {
namespace {

using util::EncodeDate;

using test::Op;

class MoneyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    views::DefineViewModes(layouts);
    // Category 0 is "Rent" with colour 0x0000C0 and category 1 is "Food"; the tests compare
    // against these.
    data.colourLists[views::kMoneyCategories] = {{"Rent", 0x0000C0}, {"Food", 0x00C000}};
  }
  // The window over the table, its list built on an 800 x 600 surface.
  MoneyWindowModel& Open() {
    // The book's lists must be rebuilt from the table the test just filled, before the window
    // reads them.
    book.UpdateMoneys();
    window = std::make_unique<MoneyWindowModel>(book, data, ui, links);
    window->engine.metrics.SetUniform(6);
    window->Open(800, 600, layouts[views::kModeMoney]);
    return *window;
  }
  const views::TDataS& Row(int i) const { return window->engine.page.rows[static_cast<size_t>(i)]; }
  std::string Cell(int row, int column) const { return Row(row).cells[static_cast<size_t>(column)].text; }

  // Language 1 makes PeriodText use English month names, such as "March 2009".
  util::ScopedLanguage english{1};
  util::ScopedDecimalSeparator point{'.'};
  views::ViewModes layouts;
  store::ProgramData data;
  std::vector<store::TMoneys> table;
  MoneyLists lists;
  MoneyBook book{table, lists};
  MoneyLinks links;
  testing::ScriptedUi ui;
  std::unique_ptr<MoneyWindowModel> window;
};

TEST_F(MoneyListTest, ColumnsStripAndPeriodRowsWithTheBalance) {
  table = {Op(kIncome, EncodeDate(2009, 3, 2), 500, "Sale"), Op(kExpense, EncodeDate(2009, 3, 10), 200, "Rent"),
           Op(kGoodsPurchase, EncodeDate(2009, 3, 31), 100, "Stock"), Op(kIncome, EncodeDate(2009, 4, 1), 7, "Tip")};
  table[1].categoryIndex = 0;
  table[1].note = "March rent";
  table[2].marked = 1;
  MoneyWindowModel& w = Open();
  const views::TViewMode& m = w.engine.Current();
  EXPECT_EQ(w.engine.currentMode, views::kModeMoney);
  EXPECT_EQ(m.columnCount, 6);
  EXPECT_EQ(m.columns[1].title, "Date");
  EXPECT_EQ(m.columns[3].columnType, views::kColumnNumber);
  EXPECT_EQ(m.Right(5), 800);  // the note takes the rest of the window's list
  EXPECT_EQ(m.columns[1].width, 65);

  ASSERT_EQ(Row(0).rowKind, views::kRowTabStrip);
  const views::THeadData& strip = w.engine.moneyStrip;
  EXPECT_EQ(strip.Visible(), 4);  // "Filter" hidden until a filter result exists
  EXPECT_EQ(strip.entries[1].displayName, "Income");
  // The icon of each type is kMoneyIconBase 39 plus the type, so 40 here matches the income rows'
  // icon.
  EXPECT_EQ(strip.entries[1].value, 40);
  EXPECT_EQ(Row(1).rowKind, views::kRowHeader);
  EXPECT_EQ(Cell(1, 2), "Name");

  // March: 500 - 200 - 100 = 200.
  EXPECT_EQ(Row(2).rowKind, views::kRowGroupHeading);
  // Period rows belong to no item, so their item number stays 0.
  EXPECT_EQ(Row(2).itemNumber, 0);
  EXPECT_EQ(Cell(2, 0), "March 2009");
  EXPECT_EQ(Cell(2, 3), "200");
  EXPECT_EQ(Row(3).itemNumber, 1);
  EXPECT_EQ(Row(3).cells[0].hint, "1");
  EXPECT_EQ(Row(3).cells[0].icon, 40);
  EXPECT_EQ(Cell(3, 1), "02.03.2009");
  EXPECT_EQ(Cell(3, 2), "Sale");
  EXPECT_EQ(Cell(3, 3), "500");
  // All is a mixed folder, so amounts take their type's colour.
  EXPECT_EQ(Row(3).cells[3].textColour, kIncomeColour);
  EXPECT_EQ(Row(4).cells[3].textColour, kExpenseColour);
  EXPECT_EQ(Cell(4, 4), "Rent");
  // This colour comes from category 0 in SetUp.
  EXPECT_EQ(Row(4).cells[4].textColour, 0x0000C0);
  EXPECT_EQ(Cell(4, 5), "March rent");
  EXPECT_EQ(Row(5).cells[3].textColour, kGoodsColour);
  EXPECT_EQ(Row(5).cells[0].icon, 42);
  EXPECT_TRUE(Row(5).emphasised);  // marked by "Mark"
  EXPECT_FALSE(Row(4).emphasised);
  EXPECT_EQ(Row(6).rowKind, views::kRowGroupHeading);
  EXPECT_EQ(Cell(6, 0), "April 2009");
  EXPECT_EQ(Cell(6, 3), "7");
  EXPECT_EQ(Row(7).itemNumber, 4);
  // The strip and header, two period rows and four items make 8 rows.
  EXPECT_EQ(w.engine.page.used, 8);
}

TEST_F(MoneyListTest, TypeFoldersHaveNoTypeColoursAndTheirOwnBalance) {
  table = {Op(kIncome, EncodeDate(2009, 3, 2), 500), Op(kExpense, EncodeDate(2009, 3, 10), 200)};
  MoneyWindowModel& w = Open();
  // The click lands 10 pixels into the third tab, which is Expense.
  w.engine.MouseDown(views::MouseButton::Left, {}, 2 * views::kTabWidth + 10, 5);  // "Expense"
  EXPECT_EQ(w.currentTab(), kFolderExpense);
  EXPECT_EQ(w.engine.Current().itemCount, 1);
  // The period row holds the Expense folder's own balance, -200; the income of 500 is not in it.
  EXPECT_EQ(Cell(2, 3), "-200");
  EXPECT_EQ(Cell(3, 3), "200");
  // A type folder gives no type colour, so the colour stays 0.
  EXPECT_EQ(Row(3).cells[3].textColour, 0);
}

TEST_F(MoneyListTest, SwitchingOffByMonthGroupsTheSameRowsByYear) {
  table = {Op(kIncome, EncodeDate(2008, 12, 30), 10), Op(kIncome, EncodeDate(2009, 1, 2), 500),
           Op(kExpense, EncodeDate(2009, 6, 10), 200)};
  MoneyWindowModel& w = Open();
  // By month, December 2008, January 2009 and June 2009 each open a period.
  EXPECT_EQ(w.engine.page.used, 2 + 3 + 3);  // strip, header; three months
  w.SetByMonth(false);
  ASSERT_EQ(w.engine.page.used, 2 + 2 + 3);
  EXPECT_EQ(Cell(2, 0), "2008");
  EXPECT_EQ(Cell(2, 3), "10");
  EXPECT_EQ(Row(3).itemNumber, 1);
  EXPECT_EQ(Cell(4, 0), "2009");
  // By year, 2009 holds 500 - 200 = 300, and 2008 holds only the 10.
  EXPECT_EQ(Cell(4, 3), "300");
  EXPECT_EQ(Row(5).itemNumber, 2);
  EXPECT_EQ(Row(6).itemNumber, 3);
}

TEST_F(MoneyListTest, APageThatStartsInsideAPeriodOpensWithItsPeriodRow) {
  for (int d = 1; d <= 5; ++d) table.push_back(Op(kIncome, EncodeDate(2009, 3, d), 1));
  MoneyWindowModel& w = Open();
  // After scrolling to 3 the first shown item is 4. It sits inside March, so a March period row
  // leads the page.
  w.engine.ScrollBar1Change(3);
  EXPECT_EQ(Cell(2, 0), "March 2009");
  EXPECT_EQ(Cell(2, 3), "5");  // the balance of the whole period
  EXPECT_EQ(Row(3).itemNumber, 4);
}

// Rows 2, 3 and 4 are the single period row (1234.5 - 0.25 = 1234.25), the income and the expense.
TEST_F(MoneyListTest, AmountsWithTheAccuracySetting) {
  table = {Op(kIncome, EncodeDate(2009, 3, 2), 1234.5f), Op(kExpense, EncodeDate(2009, 3, 3), 0.25f)};
  const std::pair<int, std::vector<std::string>> cases[] = {
      {0, {"1 234", "1 234", "0"}},  // halves round to even: 1234.25, 1234.5, 0.25
      {1, {"1 234.2", "1 234.5", "0.2"}},
      {2, {"1 234.25", "1 234.50", "0.25"}},
      {7, {"1 234.25", "1 234.50", "0.25"}},  // out of range: at most 2
  };
  for (const auto& [accuracy, texts] : cases) {
    SCOPED_TRACE(accuracy);
    // Open builds a new window in each pass, so the producer reads the changed setting.
    data.settings[store::kSetMoneyAccuracy].value = accuracy;
    Open();
    EXPECT_EQ(Cell(2, 3), texts[0]);
    EXPECT_EQ(Cell(3, 3), texts[1]);
    EXPECT_EQ(Cell(4, 3), texts[2]);
  }
  EXPECT_EQ(MoneyText(-5, 1), "-5.0");
}

TEST_F(MoneyListTest, TheNameColumnAndItsLinks) {
  store::TMoneys goods = Op(kGoodsPurchase, 1, 500, "bought");
  goods.goodsIndex = 3;
  goods.count = 10;
  store::TMoneys order = Op(kIncome, 1, 100, "paid");
  order.orderIndex = 8;
  // Links that are not set leave the stored name, even for a goods or order operation.
  EXPECT_EQ(OperationName(goods, links), "bought");  // nothing linked: the name
  EXPECT_EQ(OperationName(order, links), "paid");
  links.goodsName = [](int32_t g) { return "Item" + std::to_string(g); };
  links.orderData = [](int32_t o, int style) { return "Order" + std::to_string(o) + "/" + std::to_string(style); };
  EXPECT_EQ(OperationName(goods, links), "Item3    (50,  10 pcs.)");
  {
    util::ScopedLanguage russian(0);
    EXPECT_EQ(OperationName(goods, links), RU("Item3    (50,  10 шт.)"));
  }
  // With no count there is no per-item price, so only the item name shows.
  goods.count = 0;
  EXPECT_EQ(OperationName(goods, links), "Item3");
  // The order link is asked with style 0.
  EXPECT_EQ(OperationName(order, links), "Order8/0");
  util::ScopedLanguage russian(0);
  // Key 2009 * 12 + 0 is January 2009.
  EXPECT_EQ(PeriodText(2009 * 12 + 0, true), RU("Январь 2009"));
  EXPECT_EQ(PeriodText(2009, false), "2009");
}

TEST_F(MoneyListTest, RowsForCountsThePeriodRows) {
  table = {Op(kIncome, EncodeDate(2009, 3, 2), 1), Op(kIncome, EncodeDate(2009, 3, 3), 1),
           Op(kIncome, EncodeDate(2009, 4, 3), 1)};
  book.UpdateMoneys();
  MoneyProducer p(book, data, links);
  // Item 1 (March) and item 2 (March) share one period row, and item 3 (April) adds another: 2 + 3
  // = 5.
  EXPECT_EQ(p.RowsFor(kFolderAll, 0, 3), 5);
  EXPECT_EQ(p.RowsFor(kFolderAll, 1, 3), 4);
  // Only item 3 is left, so it takes its period row and itself.
  EXPECT_EQ(p.RowsFor(kFolderAll, 2, 3), 2);
  // An empty range takes no rows.
  EXPECT_EQ(p.RowsFor(kFolderAll, 3, 3), 0);
}

}  // namespace
}  // namespace vondrel::money
