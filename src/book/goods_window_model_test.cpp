/*
 * Drives the goods window model through its engine, with three goods of which Lamp is hidden. The
 * tests cover opening and show-all, creating from a copy or from the template, double-click in
 * both modes, and the Delete key in both modes. The fixture logs the book's saves and counts
 * closes. It answers the goods dialog from dialogAnswer and dialogName, so each test sets those
 * before acting.
 */
#include "book/goods_window_model.h"

#include <gtest/gtest.h>

#include "store/kinds.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

using views::MouseButton;

class GoodsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This fills the layouts whose mode-6 entry Open copies.
    views::DefineViewModes(layouts);
    for (const char* name : {"Mouse", "Cable", "Lamp"}) {
      store::TGoods g = NewGood();
      g.name = name;
      goods.push_back(g);
    }
    // Lamp is hidden, so the window opens on two items.
    goods[2].hidden = 1;
    // Every save the book makes is logged as (kind, index).
    book.save = [this](int kind, int32_t index) { saved.emplace_back(kind, index); };
    w.hooks.editGood = [this](store::TGoods& g) {
      shownInDialog = g;
      // With dialogAnswer false, the dialog acts as Cancel and leaves `g` alone.
      if (!dialogAnswer) return false;
      g.name = dialogName;
      return true;
    };
    w.hooks.closeWithOk = [this] { ++closedWithOk; };
    w.engine.metrics.SetUniform(6);
  }
  void Open(GoodsWindowMode mode) { w.Open(mode, 800, 400, layouts[views::kModeGoods]); }
  int RowOf(int32_t item) const {
    for (int i = 0; i < w.engine.page.used; ++i)
      if (w.engine.page.rows[static_cast<size_t>(i)].rowKind == views::kRowItem &&
          w.engine.page.rows[static_cast<size_t>(i)].itemNumber == item)
        return i;
    return -1;
  }
  void Press(int32_t item, bool twice = false) {
    const int row = RowOf(item);
    ASSERT_GE(row, 0) << item;
    // The + 5 puts the click inside the row rather than on its edge.
    const int y = row * views::kRowHeight + 5;
    w.engine.MouseDown(MouseButton::Left, {}, 20, y);
    w.engine.MouseUp(MouseButton::Left, {}, 20, y);
    // The press before the double-click makes the item current; DoubleClickItem needs that.
    if (twice) w.engine.DoubleClick(MouseButton::Left, {}, 20, y);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int32_t i : book.DisplayList()) out.push_back(goods[static_cast<size_t>(i)].name);
    return out;
  }

  util::ScopedLanguage english{1};
  views::ViewModes layouts;
  store::ProgramData data;
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types;
  // Members are built in the order declared: the vectors come before the book that refers to them,
  // and book and ui before the window that keeps references to both.
  GoodsBook book{goods, products, lists, types};
  testing::ScriptedUi ui;
  GoodsWindowModel w{book, data, ui};
  std::vector<std::pair<int, int32_t>> saved;
  store::TGoods shownInDialog;
  bool dialogAnswer = true;
  std::string dialogName = "New";
  int closedWithOk = 0;
};

TEST_F(GoodsWindowTest, OpensOnTheVisibleItemsAndShowAllBringsTheHiddenOnes) {
  Open(GoodsWindowMode::Managing);
  EXPECT_EQ(w.engine.currentMode, views::kModeGoods);
  EXPECT_EQ(w.engine.Current().itemCount, 2);
  // Cable sorts before Mouse; Lamp is left out while hidden.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cable", "Mouse"}));
  EXPECT_EQ(w.engine.Current().Right(6), 800);  // the notes take the rest
  EXPECT_EQ(w.GetGoodNow(), -1);
  w.SetShowAll(true);
  EXPECT_EQ(w.engine.Current().itemCount, 3);
  // With all shown, item 2 is Lamp, which is record 2.
  Press(2);
  EXPECT_EQ(w.GetGoodNow(), 2);  // Lamp
  w.SetShowAll(false);
  // Hiding Lamp again leaves the cursor on no record.
  EXPECT_EQ(w.GetGoodNow(), -1);
}

TEST_F(GoodsWindowTest, CreateFromTheSelectedItemCopiesItAsANewRecord) {
  goods[0].price = 100;
  Open(GoodsWindowMode::Managing);
  // Item 2 of Cable, Mouse is Mouse, record 0.
  Press(2);  // Mouse
  ui.Answer(util::Answer::Yes);
  const int32_t made = w.CreateGoods();
  // The copy is appended as record 3, and the dialog's "New" replaces its name.
  EXPECT_EQ(made, 3);
  EXPECT_EQ(ui.shown.back(), RU("YN: Создать на основе выделенного?"));
  EXPECT_EQ(shownInDialog.name, "Mouse");
  EXPECT_FLOAT_EQ(goods[3].price, 100);
  EXPECT_EQ(goods[3].name, "New");
  EXPECT_EQ(goods[0].name, "Mouse");
  EXPECT_EQ(w.GetGoodNow(), 3);
  // Creating saves the new record under the goods kind.
  EXPECT_EQ(saved.back(), std::make_pair(int{store::kKindGood}, int32_t{3}));
  // "No": the template (type 0), nothing of the current item.
  ui.Answer(util::Answer::No);
  dialogName = "Fresh";
  EXPECT_EQ(w.CreateGoods(), 4);
  EXPECT_EQ(shownInDialog.name, "");
  // The template from NewGood has an empty name and type 0.
  EXPECT_EQ(shownInDialog.typeIndex, 0);
  EXPECT_FLOAT_EQ(goods[4].price, 0);
  // Cancel in the dialog makes nothing.
  dialogAnswer = false;
  // A current item still exists, so the question is answered before the dialog cancels.
  ui.Answer(util::Answer::No);
  EXPECT_EQ(w.CreateGoods(), -1);
  EXPECT_EQ(goods.size(), 5u);
}

TEST_F(GoodsWindowTest, DoubleClickEditsWhenManagingAndClosesWhenChoosing) {
  Open(GoodsWindowMode::Managing);
  dialogName = "Cable 2";
  // Item 1 is Cable, record 1, which the double-click sends to the dialog.
  Press(1, true);
  EXPECT_EQ(goods[1].name, "Cable 2");
  EXPECT_EQ(closedWithOk, 0);

  w.kit = true;
  Open(GoodsWindowMode::Choosing);
  EXPECT_FALSE(w.kit);
  dialogName = "never";
  // Item 2 is Mouse, record 0. Choosing closes instead of editing, so its name is kept.
  Press(2, true);
  EXPECT_EQ(closedWithOk, 1);
  EXPECT_EQ(w.GetGoodNow(), 0);
  EXPECT_EQ(goods[0].name, "Mouse");
}

TEST_F(GoodsWindowTest, DeleteAsksAndFreesTheMarkedItemsOnlyWhenManaging) {
  Open(GoodsWindowMode::Choosing);
  Press(1);
  // While choosing, Delete is refused with no prompt.
  EXPECT_FALSE(w.engine.KeyDown(views::Key::Delete, {}));
  EXPECT_TRUE(ui.shown.empty());

  Open(GoodsWindowMode::Managing);
  Press(1);
  views::Modifiers shift;
  shift.shift = true;
  // A shift-click on item 2 marks items 1 and 2 together.
  w.engine.MouseDown(MouseButton::Left, shift, 20, RowOf(2) * views::kRowHeight + 5);
  w.engine.MouseUp(MouseButton::Left, shift, 20, RowOf(2) * views::kRowHeight + 5);
  ui.Answer(util::Answer::Yes);
  w.DeleteGoods();
  ASSERT_FALSE(ui.shown.empty());
  // The prompt gives the count of marked items.
  EXPECT_EQ(ui.shown.back(), RU("YN: Удалить Товар?\r(Total: 2)"));
  EXPECT_EQ(goods[0].inUse, 0);
  EXPECT_EQ(goods[1].inUse, 0);
  // Both shown items are freed, so the list is empty.
  EXPECT_EQ(w.engine.Current().itemCount, 0);
}

}  // namespace
}  // namespace vondrel::book
