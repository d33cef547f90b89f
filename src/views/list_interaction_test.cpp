/*
 * Tests ListInteraction through a real ViewEngine whose every mode is fed by one TableProducer
 * holding a single tab of numbered two-cell items. Press sends a left or right press and release
 * at a given item's row, and Marked reads back the marking in sorted order. A ScriptedUi records
 * the questions the delete asks and gives the scripted answers, and the deleteRecord hook records
 * each record the delete reaches. Each test first calls CreateDataSBegin for its mode, so the page
 * is built before any press or key.
 */
#include "views/list_interaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"
#include "views/table_producer.h"

namespace vondrel::views {
namespace {

std::vector<TableItem> Items(int n) {
  std::vector<TableItem> items;
  // Item i has the cells "i" and "name i"; the other fields keep their empty defaults.
  for (int i = 1; i <= n; ++i) items.push_back({{std::to_string(i), "name " + std::to_string(i)}, {}, false});
  return items;
}

// A 1000 x 400 surface: site strip, tab strip and header take rows 1 to 4,
// so item n (scrolled to the top) is on page row 4 + n.
class ListInteractionTest : public ::testing::Test {
 protected:
  // Every mode gets the same producer, so any mode can be tested on the same twelve items, and
  // text widths come out uniform for the layout.
  void SetUp() override {
    engine.Init(1000, 400);
    engine.metrics.SetUniform(7);
    for (int mode = 0; mode < kViewModes; ++mode) engine.SetProducer(mode, &producer);
    producer.tabs = {Items(12)};
    engine.SetRowInteraction(&rows);
    rows.ui = &ui;
    // Only the record number is kept; the right-press test shows items 2, 4 and 6 arriving here as
    // records 1, 3 and 5.
    rows.hooks.deletes.deleteRecord = [this](int, int32_t record, bool) { deleted.push_back(record); };
    engine.started = true;
  }
  // The point is 10 px into the first column and 5 px into 0-based row 3 + item, which is page row
  // 4 + item; item 1 lands on page row 5, the first item row. Each press is followed by its
  // release.
  void Press(int item, Modifiers mods = {}, MouseButton button = MouseButton::Left) {
    const int x = engine.Current().columns[0].left + 10;
    const int y = (3 + item) * kRowHeight + 5;
    engine.MouseDown(button, mods, x, y);
    engine.MouseUp(button, mods, x, y);
  }
  // Sorted, so the checks do not depend on the order in which items were marked.
  std::vector<int32_t> Marked() const {
    std::vector<int32_t> m = engine.markedItems;
    std::sort(m.begin(), m.end());
    return m;
  }

  store::ProgramData data;
  ViewEngine engine{data};
  TableProducer producer;
  ListInteraction rows;
  testing::ScriptedUi ui;
  std::vector<int32_t> deleted;
};

// The first field is Shift and the second Ctrl, as the two constants show.
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kShift{true, false, false};

TEST_F(ListInteractionTest, MarkingFollowsTheModifierKeys) {
  struct Click {
    int item;
    Modifiers mods;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    std::vector<int32_t> marked;
    int cursor;
  };
  // In the two "one of three" cases the cursor moves to the nearest item still marked. Ctrl on 5
  // with 2 and 9 left picks 2 (distance 3 against 4). With 2 and 6 left it picks 6 (distance 1).
  const Case cases[] = {
      {"plain", {{3, {}}}, {3}, 3},
      {"plain replaces", {{3, {}}, {7, kCtrl}, {5, {}}}, {5}, 5},
      {"ctrl on the only marked", {{3, {}}, {3, kCtrl}}, {3}, 3},
      {"ctrl adds", {{1, {}}, {4, kCtrl}}, {1, 4}, 4},
      {"ctrl on one of three, nearest below", {{2, {}}, {5, kCtrl}, {9, kCtrl}, {5, kCtrl}}, {2, 9}, 2},
      {"ctrl on one of three, nearest above", {{2, {}}, {5, kCtrl}, {6, kCtrl}, {5, kCtrl}}, {2, 6}, 6},
      {"shift range upwards", {{5, {}}, {2, kShift}}, {2, 3, 4, 5}, 2},
      {"shift keeps its anchor", {{5, {}}, {2, kShift}, {7, kShift}}, {5, 6, 7}, 7},
  };
  // Every case begins with a plain press, which replaces whatever marking the previous case left.
  for (const Case& c : cases) {
    engine.CreateDataSBegin(kModeMails);
    for (const Click& k : c.clicks) Press(k.item, k.mods);
    EXPECT_EQ(Marked(), c.marked) << c.name;
    EXPECT_EQ(engine.Current().currentItem, c.cursor) << c.name;
  }
}

// A right press on an item that is already marked keeps the whole marking and only moves the
// cursor there. A right press on an unmarked item marks that item alone.
TEST_F(ListInteractionTest, RightPressKeepsOrReplacesTheMarking) {
  engine.CreateDataSBegin(kModeClients);
  Press(2);
  Press(4, kCtrl);
  Press(6, kCtrl);
  Press(4, {}, MouseButton::Right);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2, 4, 6}));
  EXPECT_EQ(engine.Current().currentItem, 4);

  // Delete then asks about all marked clients and deletes each of them.
  util::ScopedLanguage ru(0);
  ui.Answer(util::Answer::Yes);
  EXPECT_TRUE(engine.KeyDown(Key::Delete, {}));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "YN: " + RU("Удалить Клиента?") + "\r" + RU("(Количество: ") + "3)");
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (std::vector<int32_t>{1, 3, 5}));

  Press(3, {}, MouseButton::Right);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{3}));
}

// No answer is scripted here, and the test expects nothing to be deleted after the one question.
TEST_F(ListInteractionTest, DeleteAnsweredNoDeletesNothing) {
  engine.CreateDataSBegin(kModeOrders);
  Press(2);
  Press(3, kShift);
  EXPECT_TRUE(engine.KeyDown(Key::Delete, {}));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "YN: " + RU("Удалить Заказ?") + "\r(Total: 2)");
  EXPECT_TRUE(deleted.empty());
}

TEST_F(ListInteractionTest, ArrowsMoveTheCursorAndShiftExtends) {
  engine.CreateDataSBegin(kModeMails);
  Press(3);
  engine.KeyDown(Key::Down, {});
  EXPECT_EQ(Marked(), (std::vector<int32_t>{4}));
  engine.KeyDown(Key::Down, kShift);
  engine.KeyDown(Key::Down, kShift);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(engine.Current().currentItem, 6);
  // With the search panel active, the arrow is refused: KeyDown returns false and the cursor stays
  // on item 6.
  rows.state.searchPanelActive = true;
  EXPECT_FALSE(engine.KeyDown(Key::Up, {}));
  EXPECT_EQ(engine.Current().currentItem, 6);
}

// 16 items fit on the page; each key leaves the cursor on the page.
TEST_F(ListInteractionTest, PageAndEndKeysMoveTheCursorByPagesAndToTheEnds) {
  // With 50 items, PageDown moves 16 items at a time (1, 17, 33, 49) and stops at 50. PageUp from
  // 50 gives 34.
  producer.tabs = {Items(50)};
  engine.CreateDataSBegin(kModeMails);
  struct Case {
    Key key;
    Modifiers mods;
    int32_t cursor;
  };
  const Case cases[] = {
      {Key::End, {}, 50},      {Key::Home, {}, 1},       {Key::PageDown, {}, 17}, {Key::PageDown, {}, 33},
      {Key::PageDown, {}, 49}, {Key::PageDown, {}, 50},  {Key::PageUp, {}, 34},   {Key::Home, kCtrl, 1},
      {Key::PageUp, {}, 1},    {Key::End, kCtrl, 50},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(engine.KeyDown(c.key, c.mods));
    EXPECT_EQ(engine.Current().currentItem, c.cursor) << static_cast<int>(c.key);
    EXPECT_TRUE(std::any_of(engine.page.rows.begin(), engine.page.rows.begin() + engine.page.used,
                            [&](const TDataS& r) { return r.itemNumber == c.cursor; }))
        << static_cast<int>(c.key) << ": on the page";
    EXPECT_EQ(Marked(), std::vector<int32_t>{c.cursor});
  }
  // Shift extends the marking from the anchor.
  EXPECT_TRUE(engine.KeyDown(Key::PageUp, kShift));
  // The anchor is the 50 left by Ctrl+End, so the marking runs from 34 to 50, which is 17 items.
  EXPECT_EQ(engine.Current().currentItem, 34);
  EXPECT_EQ(Marked().size(), 17u);
}

TEST_F(ListInteractionTest, CursorBelowThePageScrollsItIntoView) {
  producer.tabs = {Items(60)};
  engine.CreateDataSBegin(kModeMails);
  Press(16);  // the last item row of the 20-row page
  engine.KeyDown(Key::Down, {});
  EXPECT_EQ(engine.Current().currentItem, 17);
  // The list scrolls by one row, so page row 20 (index 19) now holds item 17.
  EXPECT_EQ(engine.Current().scrollTop, 1);
  EXPECT_EQ(engine.page.rows[19].itemNumber, 17);
}

TEST_F(ListInteractionTest, LinkCellsOpenAndRememberTheirLink) {
  std::vector<store::TRefererEntry> referers;
  bool changed = false;
  std::vector<std::string> opened;
  rows.hooks.referers = &referers;
  rows.hooks.refererChanged = &changed;
  rows.hooks.openUrl = [&](const std::string& link) { opened.push_back(link); };
  // A fixed day number, so the day stored in the new referer entry can be checked.
  rows.hooks.today = [] { return 46000; };
  engine.CreateDataSBegin(kModeMails);
  TStringX& cell = engine.page.rows[5].cells[0];
  cell.clickKind = 4;
  cell.text = "2";
  cell.text2 = "http://example.com/a";
  // Only a press is sent, with no release. Row index 5 is the row whose cell was just made a kind
  // 4 link, and the link opens on the press itself.
  engine.MouseDown(MouseButton::Left, {}, engine.Current().columns[0].left + 3, 5 * kRowHeight + 5);
  ASSERT_EQ(opened, std::vector<std::string>{"http://example.com/a"});
  ASSERT_EQ(referers.size(), 1u);
  EXPECT_EQ(referers[0].day, 46000);
  EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace vondrel::views
