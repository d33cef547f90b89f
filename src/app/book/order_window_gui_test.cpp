// The order window in a real offscreen window of a full-edition main
// window: a grid cell and a field edited in place, "Ok", and the stored
// order holds both, also as read back from its record file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>
#include <vector>

#include "app/book/order_window.h"
#include "app/common/list_surface.h"
#include "app/common/qt_test_application.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "core/registry.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

class OrderWindowGuiTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  }
  void TearDown() override {
    util::logEdition = 1;
    MainWindowTest::TearDown();
  }
};

TEST_F(OrderWindowGuiTest, GridCellAndFieldEditedThenOkStoresTheOrder) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  core::Workspace& ws = form.workspace();
  book::OrderBook& b = ws.orderBook;
  b.edited = book::NewOrder(b.lists);
  b.edited.data[store::kOrderNumber - 1] = "77";
  b.AddLine(-1, 1);
  b.edited.lines[0].name = "Cable";
  b.edited.lines[0].unitPrice = 100;
  b.UpdateOrder();
  const int32_t order = b.CreateOrder();
  ASSERT_GE(order, 0);

  TOrderU window(ws, -1, order, &form);
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(window.windowTitle().startsWith(QString::fromUtf8("Заказ 77"))) << window.windowTitle().toStdString();

  // A press on the quantity cell of the first line opens the editor there.
  book::OrderWindowModel& m = window.model();
  const int row = m.RowOf({0, book::kLineQuantity});
  ASSERT_GT(row, 0);
  const views::TViewMode& mode = m.engine.modes[views::kModeOrderLines];
  const int x = mode.columns[book::kLineQuantity].left + 5;
  const int y = (row - 1) * views::kRowHeight + 5;
  QTest::mouseClick(window.surface(), Qt::LeftButton, {}, QPoint(x, y));
  auto* editor = window.findChild<QLineEdit*>("OrderCellEdit");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), "1");
  editor->selectAll();
  QTest::keyClicks(editor, "3");
  // Enter moves the editor on; the typed quantity is in the order at once.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(m.edited().lines[0].quantity, 3);
  EXPECT_FLOAT_EQ(m.edited().total, 300);

  auto* waybill = window.findChild<QLineEdit*>("WaybillEdit");
  ASSERT_NE(waybill, nullptr);
  QTest::keyClicks(waybill, "WB-1");
  window.findChild<QPushButton*>("Ok")->click();
  QApplication::processEvents();
  EXPECT_FALSE(window.isVisible());

  const store::TOrders& stored = ws.orders[static_cast<size_t>(order)];
  EXPECT_EQ(stored.lines[0].quantity, 3);
  EXPECT_FLOAT_EQ(stored.total, 300);
  EXPECT_EQ(stored.data[store::kWaybill - 1], "WB-1");

  // The record file holds it too.
  std::vector<store::TOrders> reread;
  store::BlockStore file(store::kKindOrder, ws.folders[0], store::MakeTable(reread), {});
  ASSERT_TRUE(file.LoadFileData());
  ASSERT_GT(reread.size(), static_cast<size_t>(order));
  EXPECT_EQ(reread[static_cast<size_t>(order)].lines[0].quantity, 3);
  EXPECT_EQ(reread[static_cast<size_t>(order)].data[store::kWaybill - 1], "WB-1");
  form.close();
}

// "Редактировать Заказ" opens the window on the current row of the order
// view; "Тестовый Заказ" on an order that is not stored.
TEST_F(OrderWindowGuiTest, EditOrderAndTestOrderOpenTheWindow) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  core::Workspace& ws = form.workspace();
  ws.orderBook.edited = book::NewOrder(ws.orderBook.lists);
  ws.orderBook.edited.data[store::kOrderNumber - 1] = "A5";
  const int32_t order = ws.orderBook.CreateOrder();
  ASSERT_GE(order, 0);
  form.findChild<QAction*>("OrdersView1")->trigger();
  views::ViewEngine& e = form.engine();
  for (int i = 0; i < e.page.used; ++i)
    if (e.page.rows[static_cast<size_t>(i)].itemNumber == 1) {
      e.MouseDown(views::MouseButton::Left, {}, 300, i * views::kRowHeight + 5);
      e.MouseUp(views::MouseButton::Left, {}, 300, i * views::kRowHeight + 5);
    }
  ASSERT_EQ(e.Current().currentItem, 1);

  // Each window seen is closed with "Ok" once it shows.
  std::vector<std::pair<QString, bool>> seen;  // caption, test order
  QTimer close;
  close.setInterval(10);
  QObject::connect(&close, &QTimer::timeout, [&seen] {
    if (auto* w = OpenDialog<TOrderU>()) {
      seen.emplace_back(w->windowTitle(), w->model().IsTestOrder());
      w->findChild<QPushButton*>("Ok")->click();
    }
  });
  close.start();
  QAction* edit = form.findChild<QAction*>("N32");
  QAction* test = form.findChild<QAction*>("N50");
  ASSERT_TRUE(edit->isEnabled());
  ASSERT_TRUE(test->isEnabled());
  edit->trigger();
  test->trigger();
  close.stop();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].first.startsWith(QString::fromUtf8("Заказ A5"))) << seen[0].first.toStdString();
  EXPECT_FALSE(seen[0].second);
  EXPECT_TRUE(seen[1].second);
  EXPECT_EQ(ws.orderBook.orders().size(), 1u);  // the test order was not stored
  form.close();
}

}  // namespace
}  // namespace vondrel::app
