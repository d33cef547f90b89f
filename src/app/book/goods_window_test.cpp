/*
 * Drives the goods window and the products window through real Qt dialogs. Each test queues a
 * zero-delay timer and then calls a blocking entry point (OpenGoodsWindow, PickGoods,
 * OpenProductsWindow or AskProductName). The timer fires inside that dialog's exec, finds the open
 * dialog, checks and operates its widgets by object name, and closes it. A nested dialog, such as
 * the goods dialog that Create opens, is handled the same way, with a timer queued before the
 * click. The fixture keeps a goods book over plain vectors holding two items and logs every save
 * call.
 */
#include "app/book/goods_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/book/goods_dialog.h"
#include "app/book/products_window.h"
#include "app/common/list_surface.h"
#include "app/common/qt_test_application.h"
#include "store/kinds.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::app {
namespace {

class GoodsWindowGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two items in record order, Mouse as record 0 and Cable as record 1, both priced 100.
    for (const char* name : {"Mouse", "Cable"}) {
      store::TGoods g = book::NewGood();
      g.name = name;
      g.price = 100;
      goods.push_back(g);
    }
    // Each save is logged as (kind, index), so a test can check exactly which records were
    // written.
    goodsBook.save = [this](int kind, int32_t index) { saved.emplace_back(kind, index); };
  }
  // Presses (or double-clicks) item `item` of the window's list.
  static void Press(TFormGoods* w, int32_t item, bool twice) {
    views::ViewEngine& e = w->model().engine;
    // Only the rows currently laid out on the page are searched; an item outside the page fails
    // the test instead of being pressed.
    for (int i = 0; i < e.page.used; ++i) {
      const views::TDataS& r = e.page.rows[static_cast<size_t>(i)];
      if (r.rowKind != views::kRowItem || r.itemNumber != item) continue;
      // Page row i starts at i * kRowHeight, so 5 pixels down and 20 across lands inside that row;
      // for example, row 1 gives y = kRowHeight + 5.
      const int y = i * views::kRowHeight + 5;
      e.MouseDown(views::MouseButton::Left, {}, 20, y);
      e.MouseUp(views::MouseButton::Left, {}, 20, y);
      // A double-click is sent as a full press and release followed by DoubleClick.
      if (twice) e.DoubleClick(views::MouseButton::Left, {}, 20, y);
      return;
    }
    ADD_FAILURE() << "item " << item << " is not on the page";
  }

  // Selects the English captions, so titles and labels are compared against the English texts.
  util::ScopedLanguage english{1};
  store::ProgramData data;
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  book::GoodsLists lists;
  std::vector<store::TSC> types;
  // The book works on the fixture's own vectors, so tests read results straight from goods and
  // products.
  book::GoodsBook goodsBook{goods, products, lists, types};
  testing::ScriptedUi ui;
  std::vector<std::pair<int, int32_t>> saved;
};

TEST_F(GoodsWindowGuiTest, ManagingCreatesAnItemThroughTheGoodsDialog) {
  bool checked = false;
  // This timer runs inside the window's exec, which OpenGoodsWindow starts below.
  QTimer::singleShot(0, [&] {
    TFormGoods* w = OpenDialog<TFormGoods>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Goods");
    EXPECT_TRUE(w->findChild<QPushButton*>("CreateButton")->isVisible());
    EXPECT_FALSE(w->findChild<QCheckBox*>("KitCheck")->isVisible());
    EXPECT_EQ(w->model().engine.currentMode, views::kModeGoods);
    EXPECT_EQ(w->model().engine.Current().itemCount, 2);
    // Column 6's right edge equals the surface width after opening, showing that the view was
    // fitted to the surface's real size.
    EXPECT_EQ(w->model().engine.Current().Right(6), w->surface()->width());
    // Queued before the Create click, so it fires inside the goods dialog's own exec.
    QTimer::singleShot(0, [] {
      TFormAddGoods* d = OpenDialog<TFormAddGoods>();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle(), "AddGood");
      d->findChild<QLineEdit*>("NameEdit")->setText(QString::fromUtf8("Лампа"));
      d->findChild<QLineEdit*>("PriceEdit")->setText("250");
      d->findChild<QLineEdit*>("StockEdit")->setText("4");
      d->findChild<QLineEdit*>("WeightEdit")->setText("0.5");
      d->findChild<QLineEdit*>("PriceImageEdit")->setText("/no/such/picture.gif");
      // A picture path that does not exist turns the field's text red.
      EXPECT_EQ(d->findChild<QLineEdit*>("PriceImageEdit")->palette().color(QPalette::Text), QColor(255, 0, 0));
      d->findChild<QPushButton*>("Ok")->click();
    });
    w->findChild<QPushButton*>("CreateButton")->click();  // nothing current: no question
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(w->model().engine.Current().itemCount, 3);
    // The new item is record 2, appended after the two fixture items, and it becomes the current
    // item.
    EXPECT_EQ(w->model().GetGoodNow(), 2);
    // Rendering must give an image of exactly the surface's size.
    const QImage& image = w->surface()->Render();
    EXPECT_EQ(image.size(), w->surface()->size());
    checked = true;
    w->findChild<QPushButton*>("Ok")->click();
  });
  OpenGoodsWindow(nullptr, goodsBook, data, ui);
  ASSERT_TRUE(checked);
  ASSERT_EQ(goods.size(), 3u);
  EXPECT_EQ(goods[2].name, util::Utf8ToCp1251("Лампа"));
  EXPECT_FLOAT_EQ(goods[2].price, 250);
  EXPECT_EQ(goods[2].stock, 4);
  EXPECT_FLOAT_EQ(goods[2].weight, 0.5f);
  EXPECT_EQ(goods[2].typeIndex, -1);  // no types: "Нет"
  // Exactly one save, and it is of the new goods record.
  EXPECT_EQ(saved, (std::vector<std::pair<int, int32_t>>{{store::kKindGood, 2}}));
}

TEST_F(GoodsWindowGuiTest, PickerReturnsTheDoubleClickedItemAndTheKitBox) {
  QTimer::singleShot(0, [&] {
    TFormGoods* w = OpenDialog<TFormGoods>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->findChild<QPushButton*>("CreateButton")->isVisible());
    auto* kit = w->findChild<QCheckBox*>("KitCheck");
    EXPECT_TRUE(kit->isVisible());
    EXPECT_FALSE(kit->isChecked());
    kit->setChecked(true);
    Press(w, 2, true);  // Mouse, after Cable
  });
  bool kit = false;
  // The double-click closes the picker as Ok. The answer is the record index 0, not the list item
  // number 2.
  EXPECT_EQ(PickGoods(nullptr, goodsBook, data, ui, &kit), 0);
  EXPECT_TRUE(kit);
  QTimer::singleShot(0, [&] { OpenDialog<TFormGoods>()->findChild<QPushButton*>("Cancel")->click(); });
  // Cancel gives -1 and resets kit, although the previous call left it true.
  EXPECT_EQ(PickGoods(nullptr, goodsBook, data, ui, &kit), -1);
  EXPECT_FALSE(kit);
  // Escape on the list cancels too.
  QTimer::singleShot(0, [&] {
    TFormGoods* w = OpenDialog<TFormGoods>();
    ASSERT_NE(w, nullptr);
    // An item is made current first, so -1 shows that Escape cancelled, not that no item was
    // current.
    Press(w, 1, false);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->surface(), &escape);
  });
  EXPECT_EQ(PickGoods(nullptr, goodsBook, data, ui, &kit), -1);
}

TEST_F(GoodsWindowGuiTest, ProductsWindowEditsTheSecondCodeOfTheSelectedProduct) {
  goodsBook.CreateProduct("Gadget");
  goodsBook.CreateProduct("Widget");
  // Sets code 3 of product 1, Widget, which the code table's first row then shows.
  goodsBook.SetProductCode(1, 3, "RN-1");
  QTimer::singleShot(0, [] {
    TAddGood2* w = OpenDialog<TAddGood2>();
    ASSERT_NE(w, nullptr);
    auto* names = w->findChild<QTableWidget*>("ProductNames");
    ASSERT_EQ(names->rowCount(), 2);
    names->setCurrentCell(1, 0);
    EXPECT_EQ(w->findChild<QLabel*>("CodeHeading")->text(), "Widget product code:");
    auto* codes = w->findChild<QTableWidget*>("ProductCodes");
    EXPECT_EQ(codes->item(0, 1)->text(), "RN-1");
    // Row 1 of the code table is stored as alias 4; with row 0 showing alias 3, the rows map onto
    // aliases from 3 upward.
    codes->item(1, 1)->setText("RS-2");
    w->findChild<QPushButton*>("Ok")->click();
  });
  OpenProductsWindow(nullptr, goodsBook);
  EXPECT_EQ(products[1].alias[3], "RN-1");
  EXPECT_EQ(products[1].alias[4], "RS-2");

  QTimer::singleShot(0, [] {
    TAddGood2* w = OpenDialog<TAddGood2>();
    ASSERT_NE(w, nullptr);
    auto* ok = w->findChild<QPushButton*>("Ok");
    // Ok stays hidden until the typed name matches a product.
    EXPECT_FALSE(ok->isVisible());
    auto* field = w->findChild<QLineEdit*>("ProductNameEdit");
    field->setText("WIDGET");
    // setText does not emit textEdited, so the signal is emitted by hand.
    emit field->textEdited("WIDGET");
    // The upper-case WIDGET still selects the Widget row.
    EXPECT_EQ(w->findChild<QTableWidget*>("ProductNames")->currentRow(), 1);
    EXPECT_TRUE(ok->isVisible());
    ok->click();
  });
  std::string name;
  // The name comes back as it was typed.
  ASSERT_TRUE(AskProductName(nullptr, goodsBook, "RN-9", 3, name));
  EXPECT_EQ(name, "WIDGET");
}

}  // namespace
}  // namespace vondrel::app
