/*
 * Drives the money window and its add dialog in an offscreen main window: opening it from the tool
 * bar or the N49 command, adding an income or a goods purchase, finding and filtering with the
 * search field, and the dialog's name completion and category creation. A dialog is handled by a
 * zero-delay timer queued just before the action that opens it. The lambda runs once the dialog is
 * up, fills it and presses a button, so the triggering call returns with the result already
 * applied to the workspace. Nested timers handle a dialog opened from inside another. The
 * full-edition fixture puts util::logEdition back after each test.
 */
#include "app/money/money_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/book/goods_window.h"
#include "app/common/list_surface.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/money/money_dialog.h"
#include "app/common/qt_test_application.h"
#include "app/common/qt_text.h"
#include "app/common/qt_ui.h"
#include "app/common/value_dialogs.h"
#include "book/goods_book.h"
#include "core/file_ops.h"
#include "core/registry.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Sends one key press per character, with key code 0 and the character as its text, so the line
// edit inserts it as typed input and its typing handlers run. setText alone does not run them. At
// 151–152, setText("Sale") followed by typing "s" gives the "Sales" checked at 160.
void Type(QLineEdit* edit, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

// Sends only a press with no text, which is enough for handlers of Return, Escape or the arrow
// keys.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Takes the shared main-window setup (ui, env, DataDir) unchanged.
class TMoneyUTest : public MainWindowTest {};

TEST_F(TMoneyUTest, OpenedFromTheMainWindowAddsAnIncomeAndSavesIt) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  // The tool button creates the window, which is then found by its object name "MoneyU".
  form.findChild<QAction*>("ToolButton16")->trigger();
  auto* money = form.findChild<TMoneyU*>("MoneyU");
  ASSERT_NE(money, nullptr);
  EXPECT_TRUE(money->isVisible());
  EXPECT_EQ(money->windowTitle(), "Money");
  EXPECT_EQ(money->findChild<QAction*>("AddIncome")->text(), "Add Income");
  EXPECT_EQ(money->findChild<QAction*>("IntervalMoney")->text(), "Interval (All time)");
  EXPECT_TRUE(money->findChild<QAction*>("ByMonth")->isChecked());
  EXPECT_EQ(money->model().engine.currentMode, views::kModeMoney);
  // Column 5's right edge must equal the surface width exactly, so the columns taken from mode 10
  // are fitted to the surface when the window opens.
  EXPECT_EQ(money->model().engine.Current().Right(5), money->surface()->width());
  // The date keeps at least its defined width, scaled for the list font so
  // that a whole date shows.
  const int dateWidth = money->model().engine.Current().columns[1].width;
  EXPECT_GE(dateWidth, 65);
  EXPECT_LE(money->surface()->TextWidth("28.12.2099", views::TextStyle::Normal) + 5, dateWidth);

  // Queued before IncomeButton is triggered at 157, so it fires while the Income dialog is open.
  QTimer::singleShot(0, [] {
    TAddMoney* d = OpenDialog<TAddMoney>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Income");
    d->findChild<QLineEdit*>("NameEdit")->setText("Sale");
    Type(d->findChild<QLineEdit*>("NameEdit"), "s");
    // Uses a space as the thousands separator and a comma as the decimal point; this must parse to
    // the 1500.5 checked at 161.
    d->findChild<QLineEdit*>("AmountEdit")->setText("1 500,5");
    // The category combo stays disabled while the workspace has no categories.
    EXPECT_FALSE(d->findChild<QComboBox*>("CategoryCombo")->isEnabled());  // no categories yet
    d->findChild<QPushButton*>("Ok")->click();
  });
  money->findChild<QAction*>("IncomeButton")->trigger();
  core::Workspace& ws = form.workspace();
  ASSERT_EQ(ws.moneys.size(), 1u);
  EXPECT_EQ(ws.moneys[0].name, "Sales");
  EXPECT_FLOAT_EQ(ws.moneys[0].amount, 1500.5f);
  EXPECT_EQ(ws.moneys[0].type, money::kIncome);
  // The file exists and moneyChanged is false right after OK, so adding an item writes Money.dat
  // at once rather than on close.
  EXPECT_TRUE(core::FileExists(DataDir() + "Money.dat"));  // saved at once
  EXPECT_FALSE(ws.moneyChanged);
  EXPECT_EQ(money->model().engine.Current().itemCount, 1);
  // Items count from 1, so with a single item the new one is current as number 1.
  EXPECT_EQ(money->model().engine.Current().currentItem, 1);

  // Escape closes the window; the main window's close records its place.
  money->activateWindow();
  money->findChild<QAction*>("CloseMoney")->trigger();
  EXPECT_FALSE(money->isVisible());
  form.close();
  // A non-negative size means the main window's close stored a placement under "MoneyU".
  EXPECT_GE(core::GetFSize(ws.data.windowPlacements, "MoneyU"), 0);
}

TEST_F(TMoneyUTest, SearchFieldFindsAndFiltersAndEscapeHidesIt) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  // All three expenses share one date, so the list order is their creation order: Rent, Sale, Rent
  // again.
  for (const char* name : {"Rent", "Sale", "Rent again"}) {
    store::TMoneys op = money::NewMoney(money::kExpense, util::EncodeDate(2009, 3, 2));
    op.name = name;
    ws.moneyBook.CreateMoney(op);
  }
  form.findChild<QAction*>("N49")->trigger();
  auto* money = form.findChild<TMoneyU*>("MoneyU");
  ASSERT_NE(money, nullptr);
  auto* panel = money->findChild<QWidget*>("SearchPanel");
  // The search panel starts hidden when the window opens.
  EXPECT_FALSE(panel->isVisible());
  money->findChild<QAction*>("SearchMoney")->trigger();
  EXPECT_TRUE(panel->isVisible());
  auto* edit = money->findChild<QLineEdit*>("SearchEdit");
  edit->setText("rent");
  // Return finds the first case-insensitive match of "rent", which is item 1.
  Key(edit, Qt::Key_Return);
  EXPECT_EQ(money->model().engine.Current().currentItem, 1);
  // Find Next skips "Sale" (item 2) and lands on "Rent again" (item 3).
  money->findChild<QPushButton*>("FindNextButton")->click();
  EXPECT_EQ(money->model().engine.Current().currentItem, 3);
  // Filter moves to the filter folder, which holds only the two matches.
  money->findChild<QPushButton*>("FilterButton")->click();
  EXPECT_EQ(money->model().currentTab(), money::kFolderFilter);
  EXPECT_EQ(money->model().engine.Current().itemCount, 2);
  edit->setFocus();
  // The edit has the keyboard, so Escape only hides the panel and the window stays open.
  Key(edit, Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(money->isVisible());
  // The surface paints the list.
  const QImage& image = money->surface()->Render();
  EXPECT_EQ(image.size(), money->surface()->size());
  form.close();
}

// Calls EditMoney directly, without a main window. `table` holds the earlier operations that name
// completion searches, and `categories` is changed in place.
TEST_F(TMoneyUTest, TheDialogCompletesNamesAndAddsACategory) {
  std::vector<store::TMoneys> table(2);
  table[0] = money::NewMoney(money::kExpense, 1);
  table[0].name = "Office rent";
  table[0].categoryIndex = 0;
  table[1] = table[0];
  table[1].name = "Office paper";
  // -1 marks an operation that has no category.
  table[1].categoryIndex = -1;
  views::ColourList categories = {{"Rent", 0x0000FF}};
  QTimer::singleShot(0, [] {
    TAddMoney* d = OpenDialog<TAddMoney>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Expense");
    auto* name = d->findChild<QLineEdit*>("NameEdit");
    auto* ok = d->findChild<QPushButton*>("Ok");
    auto* combo = d->findChild<QComboBox*>("CategoryCombo");
    EXPECT_FALSE(ok->isEnabled());  // an expense needs a name
    EXPECT_TRUE(combo->isEnabled());
    // Entry 0 of the combo is "None", ahead of the real categories.
    EXPECT_EQ(combo->itemText(0), "None");
    EXPECT_FALSE(d->findChild<QPushButton*>("CategoryEdit")->isEnabled());
    name->setFocus();
    // "off" is a prefix of both earlier names, so the suggestion list shows two entries.
    Type(name, "off");
    QListWidget* list = d->suggestionList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Office paper");
    // Down in the name edit moves into the list. The second Down reaches "Office rent", and Return
    // takes it and closes the list.
    Key(name, Qt::Key_Down);
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(name->text(), "Office rent");
    // Taking a suggestion also copies that operation's category, index 0 "Rent".
    EXPECT_EQ(combo->currentText(), "Rent");  // the earlier operation's category
    EXPECT_TRUE(ok->isEnabled());
    // "New" asks for a name and a colour.
    QTimer::singleShot(0, [] {
      TAddValueS* v = OpenDialog<TAddValueS>();
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->windowTitle(), "Type creation");
      v->findChild<QLineEdit*>("ValueEdit")->setText("Travel");
      v->findChild<QPushButton*>("Ok")->click();
    });
    // CategoryAdd opens TAddValueS through the nested timer. "Travel" is appended after "Rent", so
    // it becomes index 1, as checked at 261 and 263.
    d->findChild<QPushButton*>("CategoryAdd")->click();
    EXPECT_EQ(combo->currentText(), "Travel");
    EXPECT_TRUE(d->findChild<QPushButton*>("CategoryDelete")->isEnabled());
    ok->click();
  });
  store::TMoneys op = money::NewMoney(money::kExpense, util::EncodeDate(2009, 3, 2));
  util::NullUi nullUi;
  // Returns true because the dialog was closed with OK.
  ASSERT_TRUE(EditMoney(nullptr, op, table, categories, {}, nullUi, nullptr));
  EXPECT_EQ(op.name, "Office rent");
  EXPECT_EQ(op.categoryIndex, 1);
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[1].name, "Travel");
}

class FullEditionMoneyTest : public MainWindowTest {
 protected:
  void TearDown() override {
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
};

TEST_F(FullEditionMoneyTest, AGoodsPurchaseChosenInTheDialogGoesIntoStock) {
  // The registry value is written before the form is created, so FormCreate starts in the full
  // edition; 280 checks logEdition 0.
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  ASSERT_EQ(util::logEdition, 0);
  core::Workspace& ws = form.workspace();
  store::TGoods lamp = book::NewGood();
  lamp.name = "Lamp";
  lamp.stock = 5;
  lamp.cost = 40;
  // The returned index is what the purchase must keep in goodsIndex (336).
  const int32_t item = ws.goodsBook.CreateGood(lamp);
  form.findChild<QAction*>("N49")->trigger();
  auto* money = form.findChild<TMoneyU*>("MoneyU");
  ASSERT_NE(money, nullptr);

  QTimer::singleShot(0, [] {
    TAddMoney* d = OpenDialog<TAddMoney>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Goods");
    auto* name = d->findChild<QLineEdit*>("NameEdit");
    auto* count = d->findChild<QLineEdit*>("CountEdit");
    auto* ok = d->findChild<QPushButton*>("Ok");
    ASSERT_NE(count, nullptr);
    // For goods the name is read-only, because it comes only from the goods picker.
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(count->palette().color(QPalette::Text), QColor(255, 0, 0));  // the count is 0
    EXPECT_FALSE(ok->isEnabled());
    // "Choose" opens the goods picker; a double click takes the item.
    QTimer::singleShot(0, [] {
      TFormGoods* w = OpenDialog<TFormGoods>();
      ASSERT_NE(w, nullptr);
      views::ViewEngine& e = w->model().engine;
      for (int i = 0; i < e.page.used; ++i) {
        if (e.page.rows[static_cast<size_t>(i)].rowKind != views::kRowItem) continue;
        const int y = i * views::kRowHeight + 5;
        e.MouseDown(views::MouseButton::Left, {}, 20, y);
        e.MouseUp(views::MouseButton::Left, {}, 20, y);
        e.DoubleClick(views::MouseButton::Left, {}, 20, y);
        // Stops after the first item row, so the failure below is reached only when the page has
        // none.
        return;
      }
      ADD_FAILURE() << "no goods item on the page";
    });
    d->findChild<QPushButton*>("PickGoods")->click();
    EXPECT_EQ(name->text(), "Lamp");
    // A chosen item alone is not enough, because the count is still empty.
    EXPECT_FALSE(ok->isEnabled());  // still no count
    count->setText("10");
    EXPECT_NE(count->palette().color(QPalette::Text), QColor(255, 0, 0));
    d->findChild<QLineEdit*>("PriceEdit")->setText("50");
    d->findChild<QLineEdit*>("AmountEdit")->setText("500");
    ASSERT_TRUE(ok->isEnabled());
    // OK asks "Add to goods?" in a message box, and Yes adds the bought count to stock.
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), "Add to goods?");
      box->button(QMessageBox::Yes)->click();
    });
    ok->click();
  });
  money->findChild<QAction*>("GoodsButton")->trigger();
  ASSERT_EQ(ws.moneys.size(), 1u);
  EXPECT_EQ(ws.moneys[0].type, money::kGoodsPurchase);
  EXPECT_EQ(ws.moneys[0].goodsIndex, item);
  EXPECT_EQ(ws.moneys[0].count, 10);
  EXPECT_FLOAT_EQ(ws.moneys[0].unitPrice, 50);
  EXPECT_FLOAT_EQ(ws.moneys[0].amount, 500);
  const store::TGoods* bought = ws.goodsBook.Get(item);
  ASSERT_NE(bought, nullptr);
  // 5 in stock plus 10 bought gives 15.
  EXPECT_EQ(bought->stock, 15);
  // The stock value 5 × 40 = 200 plus 500 paid gives 700, and 700 / 15 ≈ 46.7 rounds to 47.
  EXPECT_FLOAT_EQ(bought->cost, 47);  // round((5 x 40 + 500) / 15)
  form.close();
}

}  // namespace
}  // namespace vondrel::app
