// The client and order views reached from the Edit menu of a full-edition
// main window: each shows its record as a row that a press selects.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "app/common/qt_test_application.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "book/order_view.h"
#include "core/registry.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

class BookViewsGuiTest : public MainWindowTest {
 protected:
  void TearDown() override {
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
  // The page row showing item 1 with `record`; -1 when there is none.
  static int RowOf(const views::ViewEngine& e, int32_t record) {
    for (int i = 0; i < e.page.used; ++i)
      if (e.page.rows[static_cast<size_t>(i)].itemNumber == 1 && e.page.rows[static_cast<size_t>(i)].rowRecord == record)
        return i;
    return -1;
  }
  static void Press(views::ViewEngine& e, int row) {
    const int y = row * views::kRowHeight + 5;
    e.MouseDown(views::MouseButton::Left, {}, 300, y);
    e.MouseUp(views::MouseButton::Left, {}, 300, y);
  }
};

TEST_F(BookViewsGuiTest, EditMenuShowsTheClientAndOrderViews) {
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  ASSERT_EQ(util::logEdition, 0);
  core::Workspace& ws = form.workspace();
  views::ViewEngine& e = form.engine();

  const int32_t client = ws.clientBook.CreateUser(false, "", -1);
  ASSERT_GE(client, 0);
  ws.users[static_cast<size_t>(client)].data[store::kName - 1] = "Ann";
  ws.orderBook.edited = store::TOrders{};
  ws.orderBook.edited.data[store::kName - 1] = "Bob";
  ws.orderBook.edited.orderFolder = book::kDoneOrders;
  const int32_t order = ws.orderBook.CreateOrder();
  ASSERT_GE(order, 0);

  form.findChild<QAction*>("ClientsView1")->trigger();
  ASSERT_EQ(e.currentMode, views::kModeClients);
  EXPECT_EQ(e.Current().itemCount, 1);
  const int clientRow = RowOf(e, client);
  ASSERT_GE(clientRow, 0);
  Press(e, clientRow);
  EXPECT_EQ(e.Current().currentItem, 1);

  form.findChild<QAction*>("OrdersView1")->trigger();
  ASSERT_EQ(e.currentMode, views::kModeOrders);
  EXPECT_EQ(e.Current().itemCount, 1);
  const int orderRow = RowOf(e, order);
  ASSERT_GE(orderRow, 0);
  EXPECT_EQ(e.page.rows[static_cast<size_t>(orderRow)].cells[book::kOrdName].text, "Bob");
  Press(e, orderRow);
  EXPECT_EQ(e.Current().currentItem, 1);
  form.close();
}

}  // namespace
}  // namespace vondrel::app
