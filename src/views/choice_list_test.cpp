/*
 * Tests ChoiceModel's presses, buttons, title and search, which grid keys go to the search field,
 * and how ChooseSelection and SummariseSelection build and summarise selection records. Rows
 * builds n rows coded "C0", "C1", ... and named "name0", "name1", ...; Ticks reads back each row's
 * tick so a step can be checked as one vector.
 */
#include "views/choice_list.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"

namespace vondrel::views {
namespace {

std::vector<ChoiceEntry> Rows(int n, bool ticked = false) {
  std::vector<ChoiceEntry> rows;
  for (int i = 0; i < n; ++i) rows.push_back({ticked, "C" + std::to_string(i), "name" + std::to_string(i)});
  return rows;
}

std::vector<bool> Ticks(const ChoiceModel& m) {
  std::vector<bool> t;
  for (const ChoiceEntry& e : m.entries()) t.push_back(e.ticked);
  return t;
}

// Press(4, true) copies the anchor row 1's ticked state over rows 1..4, and Press(0, true) copies
// row 2's unticked state over rows 0..2. Each DragOver acts as a Shift press that moves the
// anchor, so dragging 5, 4, 3, 2 ticks one more row per step.
TEST(ChoiceModelTest, PressTogglesShiftCopiesTheAnchorsStateDragDoesTheSame) {
  ChoiceModel m(Rows(6));
  m.Press(1, false);
  EXPECT_EQ(Ticks(m), (std::vector<bool>{0, 1, 0, 0, 0, 0}));
  m.Press(4, true);
  EXPECT_EQ(Ticks(m), (std::vector<bool>{0, 1, 1, 1, 1, 0}));
  m.Press(2, false);  // toggles, new anchor
  EXPECT_EQ(Ticks(m), (std::vector<bool>{0, 1, 0, 1, 1, 0}));
  m.Press(0, true);  // the anchor's state (unticked) from 2 up to 0
  EXPECT_EQ(Ticks(m), (std::vector<bool>{0, 0, 0, 1, 1, 0}));
  m.Press(5, false);
  m.DragOver(5);  // the anchor itself: nothing
  m.DragOver(4);
  m.DragOver(3);
  EXPECT_EQ(Ticks(m), (std::vector<bool>{0, 0, 0, 1, 1, 1}));
  m.DragOver(2);
  EXPECT_EQ(Ticks(m), (std::vector<bool>{0, 0, 1, 1, 1, 1}));
}

// With three rows, TickAll gives "Все", unticking row 0 leaves 2, and Invert then leaves only row
// 0 ticked.
TEST(ChoiceModelTest, TitleAndTheButtons) {
  ChoiceModel m(Rows(3));
  EXPECT_EQ(m.Title(), RU("Выделено: 0"));
  m.TickAll();
  EXPECT_EQ(m.Title(), RU("Выделено: Все"));
  m.Press(0, false);
  EXPECT_EQ(m.Title(), RU("Выделено: 2"));
  m.Invert();
  EXPECT_EQ(Ticks(m), (std::vector<bool>{1, 0, 0}));
  m.UntickAll();
  EXPECT_EQ(m.Title(), RU("Выделено: 0"));
  m.Confirm();  // "Ok" with nothing ticked ticks all
  EXPECT_EQ(m.Title(), RU("Выделено: Все"));
}

// With ten rows and four visible, the top row can go no higher than 10 - 4 = 6. Row 3 is found by
// its name and scrolled to the top, and row 7 is found by its code but its top row is held at 6.
// The search text is lower-cased, so "rU" matches both "Russia" and "RU".
TEST(ChoiceModelTest, SearchJumpsScrollsAndGreysWhenNothingIsFound) {
  std::vector<ChoiceEntry> rows = Rows(10);
  rows[3].name = "Russia";
  rows[7].code = "RU";
  ChoiceModel m(rows);
  m.SetVisibleRows(4);
  m.SetSearch("rU");
  EXPECT_EQ(m.foundRow(), 3);
  EXPECT_EQ(m.topRow(), 3);
  EXPECT_FALSE(m.searchGrey());
  EXPECT_TRUE(m.Matches(3));
  EXPECT_TRUE(m.Matches(7));
  EXPECT_FALSE(m.Matches(4));
  m.FindNext();
  EXPECT_EQ(m.foundRow(), 7);
  EXPECT_EQ(m.topRow(), 6);  // the last page
  // No row after 7 matches, so foundRow becomes -1 and the field turns grey. The top row stays at
  // 6, and Insert then toggles that row.
  m.FindNext();
  EXPECT_EQ(m.foundRow(), -1);
  EXPECT_TRUE(m.searchGrey());
  m.ToggleTopRow();
  EXPECT_TRUE(m.entries()[6].ticked);
  m.ClearSearch();
  EXPECT_EQ(m.topRow(), 0);
  EXPECT_FALSE(m.searchGrey());
  EXPECT_FALSE(m.Matches(3));
  m.SetSearch("zzz");
  EXPECT_TRUE(m.searchGrey());
}

// All three rows fit, so a find leaves the top row at 0.
TEST(ChoiceModelTest, AllRowsFitNoScroll) {
  ChoiceModel m(Rows(3));
  m.SetVisibleRows(10);
  m.SetSearch("name2");
  EXPECT_EQ(m.foundRow(), 2);
  EXPECT_EQ(m.topRow(), 0);
}

TEST(ChoiceModelTest, KeysThatGoToTheSearchField) {
  EXPECT_TRUE(KeyGoesToSearch(GridKey::Character));
  for (GridKey k : {GridKey::Backspace, GridKey::Enter, GridKey::Shift, GridKey::Ctrl, GridKey::Alt, GridKey::Escape,
                    GridKey::PageUp, GridKey::PageDown, GridKey::End, GridKey::Home, GridKey::Insert,
                    GridKey::Delete, GridKey::Windows})
    EXPECT_FALSE(KeyGoesToSearch(k));
}

// The first call has no dialog, so it creates five ticked entries that summarise as -1 and "Все".
// The dialog then keeps only row 2 ticked, so position 2 is chosen and its name is the summary.
TEST(SelectionTest, OneTickedOfFiveThenAllFive) {
  std::vector<SelectionSource> sources;
  for (int i = 0; i < 5; ++i) sources.push_back({"c" + std::to_string(i), "n" + std::to_string(i), -1});
  store::TReportSlotItem rec;
  ChooseSelection(rec, 0, sources);
  ASSERT_EQ(rec.entries.size(), 5u);
  EXPECT_EQ(rec.chosen, -1);
  EXPECT_EQ(rec.summary, RU("Все"));
  ChooseSelection(rec, 0, sources, [](std::vector<ChoiceEntry>& rows) {
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].name, "n2");
    for (ChoiceEntry& e : rows) e.ticked = false;
    rows[2].ticked = true;
    return true;
  });
  EXPECT_EQ(rec.chosen, 2);
  EXPECT_EQ(rec.summary, "n2");
  // Countries name their codes; several ticked: -2.
  rec.entries[4].flag = 1;
  SummariseSelection(rec, kSelectionCountries, sources);
  EXPECT_EQ(rec.chosen, -2);
  EXPECT_EQ(rec.summary, "c2, c4");
  // Cancel leaves the record.
  ChooseSelection(rec, 0, sources, [](std::vector<ChoiceEntry>& rows) {
    for (ChoiceEntry& e : rows) e.ticked = true;
    return false;
  });
  EXPECT_EQ(rec.summary, "n2, n4");
  ChooseSelection(rec, 0, sources, [](std::vector<ChoiceEntry>& rows) {
    for (ChoiceEntry& e : rows) e.ticked = true;
    return true;
  });
  EXPECT_EQ(rec.summary, RU("Все"));
}

// The free slot at position 1 gives no source, so the three sources are "Тип не указан" with key
// -1, "Rent" with key 0 and "Food" with key 2. Each created entry holds flag 1 and its source's
// key.
TEST(SelectionTest, MoneyCategoriesKindSix) {
  ColourList categories = {{"Rent", 0}, {"", 0}, {"Food", 0}};
  const auto sources = MoneyCategorySources(categories);
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0].name, RU("Тип не указан"));
  EXPECT_EQ(sources[0].key, -1);
  EXPECT_EQ(sources[2].key, 2);
  store::TReportSlotItem rec;
  ChooseSelection(rec, kSelectionMoneyCategories, sources);
  EXPECT_EQ(rec.entries, (std::vector<store::TFlagValue>{{1, -1}, {1, 0}, {1, 2}}));
  rec.entries[1].flag = 0;
  SummariseSelection(rec, kSelectionMoneyCategories, sources);
  EXPECT_EQ(rec.summary, RU("Тип не указан") + ", Food");
  // A single entry ticked alone is chosen, not "all".
  store::TReportSlotItem one;
  ChooseSelection(one, 0, {{"", "only", -1}});
  EXPECT_EQ(one.chosen, 0);
  EXPECT_EQ(one.summary, "only");
}

}  // namespace
}  // namespace vondrel::views
