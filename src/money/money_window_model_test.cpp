/*
 * Exercises MoneyWindowModel through its commands and through simulated mouse and key input on its
 * engine. The table holds four operations: an income of 500 on 2 March 2009, an expense of 200 on
 * 10 March (category 0), a goods purchase of 100 on 31 March (category 1) and an expense of 30 on
 * 1 April (category 1). The fixture counts book changes and beeps, keeps the title read after each
 * titleChanged, and captures the last row menu. Press turns a 1-based item into a click inside one
 * column of that item's page row, so most tests drive selection the way a user would.
 */
#include "money/money_window_model.h"

#include <gtest/gtest.h>

#include "money/test_operations.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"
#include "views/colour_list.h"

namespace vondrel::money {
namespace {

using util::EncodeDate;
using views::MouseButton;

using test::Op;

class MoneyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mode layouts must be defined before Open reads the money mode's columns.
    views::DefineViewModes(layouts);
    // Category 0 is "Rent" and category 1 is "Food"; the type-filter test relies on these indexes.
    data.colourLists[views::kMoneyCategories] = {{"Rent", 0x0000C0}, {"Food", 0x00C000}};
    table = {Op(kIncome, EncodeDate(2009, 3, 2), 500, "Sale"),
             Op(kExpense, EncodeDate(2009, 3, 10), 200, "Office rent", 0),
             Op(kGoodsPurchase, EncodeDate(2009, 3, 31), 100, "Paper", 1),
             Op(kExpense, EncodeDate(2009, 4, 1), 30, "Lunch", 1)};
    // Counts writes to the book; each add, edit, delete or mark of one operation adds one.
    book.changed = [this] { ++changes; };
    w.hooks.titleChanged = [this] { title = w.Title(); };
    w.hooks.beep = [this] { ++beeps; };
    w.hooks.showMenu = [this](const views::RowMenu& m, int, int) { menu = m; };
    w.engine.metrics.SetUniform(6);
    w.Open(800, 600, layouts[views::kModeMoney]);
  }
  // The page row of 1-based item `item` (-1 when it is not on the page).
  int RowOf(int32_t item) const {
    // Only used page rows of item kind are searched, so period and header rows are never matched.
    for (int i = 0; i < w.engine.page.used; ++i)
      if (w.engine.page.rows[static_cast<size_t>(i)].rowKind == views::kRowItem &&
          w.engine.page.rows[static_cast<size_t>(i)].itemNumber == item)
        return i;
    return -1;
  }
  // A press on item `item` in column `column` (0-based).
  void Press(int32_t item, MouseButton button = MouseButton::Left, views::Modifiers mods = {}, int column = 2) {
    const int row = RowOf(item);
    ASSERT_GE(row, 0) << item;
    const views::TColumn& c = w.engine.Current().columns[static_cast<size_t>(column)];
    // Presses 10 px inside the column's left edge and 5 px into the row, with both down and up, so
    // the engine sees a full click.
    w.engine.MouseDown(button, mods, c.left + 10, row * views::kRowHeight + 5);
    w.engine.MouseUp(button, mods, c.left + 10, row * views::kRowHeight + 5);
  }
  int32_t Current() const { return w.engine.Current().currentItem; }

  // The language and decimal separator are fixed so that titles and captions compare exactly.
  util::ScopedLanguage english{1};
  util::ScopedDecimalSeparator point{'.'};
  views::ViewModes layouts;
  store::ProgramData data;
  std::vector<store::TMoneys> table;
  MoneyLists lists;
  MoneyBook book{table, lists};
  MoneyLinks links;
  testing::ScriptedUi ui;
  MoneyWindowModel w{book, data, ui, links};
  int changes = 0, beeps = 0;
  std::string title;
  views::RowMenu menu;
};

TEST_F(MoneyWindowTest, TitleShowsTheBalanceOfTwoOrMoreMarkedOperations) {
  EXPECT_EQ(title, "Money");
  Press(1);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(title, "Money");  // one marked: no sum
  // A shift press extends the marking from item 1 to item 3, so the sum is 500 - 200 - 100.
  Press(3, MouseButton::Left, {.shift = true});
  EXPECT_EQ(w.engine.markedItems, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(title, "Money  (200)");  // 500 - 200 - 100
  // A ctrl press toggles item 2 out of the marking, leaving 500 - 100.
  Press(2, MouseButton::Left, {.ctrl = true});
  EXPECT_EQ(title, "Money  (400)");
  // Another folder forgets the marking.
  w.engine.MouseDown(MouseButton::Left, {}, views::kTabWidth + 10, 5);
  EXPECT_EQ(w.currentTab(), kFolderIncome);
  EXPECT_EQ(title, "Money");
}

TEST_F(MoneyWindowTest, AddEditAndDeleteWithTheQuestion) {
  store::TMoneys seen;
  w.hooks.editOperation = [&](store::TMoneys& op) {
    seen = op;
    op.name = "Bonus";
    op.amount = 42;
    op.date = EncodeDate(2009, 3, 20);
    return true;
  };
  w.AddMoney(kIncome);
  EXPECT_EQ(seen.type, kIncome);
  EXPECT_EQ(seen.inUse, 1);
  // The template is dated now, which must be later than any of the 2009 dates.
  EXPECT_GT(seen.date, EncodeDate(2020, 1, 1));  // dated now
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[4].name, "Bonus");
  EXPECT_EQ(changes, 1);
  // Dated 20 March, the new operation sorts between 10 and 31 March, becoming item 3; it is
  // appended to the table as record 4.
  EXPECT_EQ(Current(), 3);  // the new operation, between 10 and 31 March
  EXPECT_EQ(book.RecordOf(kFolderAll, 3), 4);

  // Edit the current row: the edited copy replaces the stored operation.
  w.hooks.editOperation = [&](store::TMoneys& op) {
    seen = op;
    op.amount = 43;
    return true;
  };
  w.EditMoney();
  EXPECT_EQ(seen.name, "Bonus");
  EXPECT_EQ(table[4].amount, 43);
  EXPECT_EQ(changes, 2);
  // Cancel changes nothing.
  w.hooks.editOperation = [](store::TMoneys&) { return false; };
  w.EditMoney();
  EXPECT_EQ(changes, 2);

  // Delete: "No" keeps, "Yes" deletes every marked operation.
  Press(1);
  Press(2, MouseButton::Left, {.shift = true});
  // No answer is scripted yet, so the question is shown and nothing is deleted.
  w.DeleteMoney();
  EXPECT_EQ(ui.shown.back(), "YN: Delete Money record?\r(Total: 2)");
  EXPECT_EQ(table[0].inUse, 1);
  ui.Answer(util::Answer::Yes);
  w.engine.KeyDown(views::Key::Delete, {});
  EXPECT_EQ(table[0].inUse, 0);
  EXPECT_EQ(table[1].inUse, 0);
  // Two changes from the add and the edit, then one for each of the two deleted operations; five
  // items less two leave three.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(w.engine.Current().itemCount, 3);
}

TEST_F(MoneyWindowTest, EditWithoutACurrentRowDoesNothing) {
  bool opened = false;
  w.hooks.editOperation = [&](store::TMoneys&) { return opened = true; };
  // Open leaves no current item, so CurrentRecord gives -1 and the dialog hook is never called.
  w.EditMoney();
  EXPECT_FALSE(opened);
}

TEST_F(MoneyWindowTest, FindNextStepsThroughTheMatchesThenBeeps) {
  // With this note, "Lunch" matches too, so the matches are items 2 and 4.
  table[3].note = "rent day";
  EXPECT_EQ(w.RunSearch("RENT", false), 2);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(w.RunSearch("rent", false), 4);
  EXPECT_EQ(Current(), 4);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(w.RunSearch("rent", false), -1);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(Current(), 4);  // the cursor stays
  // The miss stored -1, so this search starts from the top again.
  EXPECT_EQ(w.RunSearch("rent", false), 2);  // from the top again
  // A click moves the start after the clicked item.
  Press(3);
  EXPECT_EQ(w.RunSearch("rent", false), 4);
  EXPECT_EQ(w.RunSearch("", false), -1);
  EXPECT_EQ(beeps, 1);
}

TEST_F(MoneyWindowTest, FilterByTextShowsTheFilterFolderUntilTheListsAreRebuilt) {
  w.RunSearch("nothing", true);
  EXPECT_EQ(w.currentTab(), kFolderAll);  // nothing found: the view stays
  // Four tabs are visible normally; the filter tab makes a fifth.
  EXPECT_EQ(w.engine.moneyStrip.Visible(), 4);
  w.RunSearch("p", true);  // "Paper", "Lunch" (no), "Office rent"? no: name or note containing "p"
  EXPECT_EQ(w.currentTab(), kFolderFilter);
  EXPECT_EQ(w.engine.moneyStrip.Visible(), 5);
  EXPECT_EQ(book.List(kFolderFilter), std::vector<int32_t>{2});
  EXPECT_EQ(w.engine.Current().itemCount, 1);
  EXPECT_EQ(Current(), 1);
  w.SetByMonth(false);  // rebuilding the lists hides the filter folder again
  EXPECT_EQ(w.currentTab(), kFolderAll);
  EXPECT_EQ(w.engine.moneyStrip.Visible(), 4);
}

TEST_F(MoneyWindowTest, TheRowActionFilterByTypeThroughTheDispatcher) {
  // A right press on the type column of "Office rent" (category 0).
  Press(2, MouseButton::Right, {}, 4);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0].tag, 52);
  EXPECT_EQ(menu[0].caption, "Filter by type");
  EXPECT_TRUE(w.rows.MenuButtonClick(w.engine, menu[0]));
  EXPECT_EQ(w.currentTab(), kFolderFilter);
  EXPECT_EQ(book.List(kFolderFilter), std::vector<int32_t>{1});
  // From the "Food" operation of a type folder: only that type's operations.
  w.SetByMonth(true);
  w.engine.MouseDown(MouseButton::Left, {}, 2 * views::kTabWidth + 10, 5);  // "Expense"
  ASSERT_EQ(w.currentTab(), kFolderExpense);
  // In the expense folder under months, item 2 is "Lunch".
  Press(2, MouseButton::Right, {}, 4);  // "Lunch", category 1
  ASSERT_FALSE(menu.empty());
  w.rows.MenuButtonClick(w.engine, menu[0]);
  // "Paper" has the same category, but as a goods purchase it is not in the expense folder.
  EXPECT_EQ(book.List(kFolderFilter), std::vector<int32_t>{3});  // not "Paper", a goods purchase
  // Other columns offer no filter.
  Press(1, MouseButton::Right, {}, 2);
  EXPECT_NE(menu[0].tag, 52);
}

TEST_F(MoneyWindowTest, MarkUnmarkAndShowMarked) {
  w.ShowMarked();
  EXPECT_EQ(w.currentTab(), kFolderAll);  // nothing marked: nothing shown
  Press(1);
  Press(3, MouseButton::Left, {.ctrl = true});
  w.CheckNow(false);
  EXPECT_EQ(table[0].marked, 1);
  EXPECT_EQ(table[1].marked, 0);
  EXPECT_EQ(table[2].marked, 1);
  // One change for each of the two operations marked.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(w.engine.page.rows[static_cast<size_t>(RowOf(1))].emphasised);
  w.ShowMarked();
  EXPECT_EQ(w.currentTab(), kFolderFilter);
  EXPECT_EQ(book.List(kFolderFilter), (std::vector<int32_t>{0, 2}));
  Press(2);
  // In the filter folder, item 2 is record 2, so only that operation loses its mark.
  w.CheckNow(true);
  EXPECT_EQ(table[2].marked, 0);
  EXPECT_EQ(table[0].marked, 1);
}

TEST_F(MoneyWindowTest, IntervalCaptionAndDialog) {
  EXPECT_EQ(w.IntervalCaption(), "Interval (All time)");
  w.hooks.editInterval = [](util::BigTime& t) {
    t = {0, EncodeDate(2009, 4, 1), EncodeDate(2009, 4, 30), 0, 0};
    return true;
  };
  EXPECT_TRUE(w.ChooseInterval());
  EXPECT_EQ(w.IntervalCaption(), "Interval (01.04.2009 - 30.04.2009)");
  // Only "Lunch", dated 1 April, falls inside the April interval.
  EXPECT_EQ(w.engine.Current().itemCount, 1);
  w.hooks.editInterval = [](util::BigTime&) { return false; };
  EXPECT_FALSE(w.ChooseInterval());
}

TEST_F(MoneyWindowTest, TheCursorStaysOnThePageWithItsPeriodRows) {
  // One operation a month: every item has its own period row.
  table.clear();
  // Forty monthly incomes from January 2009, so under months every item has its own period row.
  for (int i = 0; i < 40; ++i) table.push_back(Op(kIncome, EncodeDate(2009 + i / 12, i % 12 + 1, 1), 1, "m"));
  w.SetByMonth(true);
  Press(1);
  const int pageRows = w.engine.visibleRows() - w.engine.HeaderRows();  // 30 - 2
  for (int i = 0; i < 20; ++i) w.engine.KeyDown(views::Key::Down, {});
  EXPECT_EQ(Current(), 21);
  EXPECT_GE(RowOf(21), 0);
  EXPECT_LT(RowOf(21), w.engine.HeaderRows() + pageRows);
  // The 28 page rows hold 14 items with their period rows, and FitCursor leaves the cursor last,
  // so the top is 21 - 14.
  EXPECT_EQ(w.engine.Current().scrollTop, 21 - pageRows / 2);
}

}  // namespace
}  // namespace vondrel::money
