// The client and order views reached from the Edit menu of a full-edition
// main window: each shows its record as a row that a press selects; the
// order view's row actions reached from there.
#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/common/qt_test_application.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "book/client_row_actions.h"
#include "book/mail_client_actions.h"
#include "book/order_actions/order_row_actions.h"
#include "book/order_view.h"
#include "mail/mail_store.h"
#include "core/registry.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Writes the full edition to the registry before each test, so a form started later comes up with
// logEdition 0.
class BookViewsGuiTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  }
  void TearDown() override {
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
  // The full-edition window, shown.
  static void Start(TForm1& form) {
    // An ASSERT in this helper only returns from Start, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(form.FormCreate());
    form.ShowForm();
    // Lets the show take effect before the edition is checked.
    QApplication::processEvents();
    ASSERT_EQ(util::logEdition, 0);
  }
  // The page row showing item 1 with `record`; -1 when there is none.
  static int RowOf(const views::ViewEngine& e, int32_t record) {
    // Only item 1 rows are matched, so a record shown under another item is not found.
    for (int i = 0; i < e.page.used; ++i)
      if (e.page.rows[static_cast<size_t>(i)].itemNumber == 1 && e.page.rows[static_cast<size_t>(i)].rowRecord == record)
        return i;
    return -1;
  }
  static void Press(views::ViewEngine& e, int row) {
    // Aims five pixels into the row's band: row 2 gives y = 2 * kRowHeight + 5. The x of 300 is a
    // fixed point inside the row.
    const int y = row * views::kRowHeight + 5;
    e.MouseDown(views::MouseButton::Left, {}, 300, y);
    e.MouseUp(views::MouseButton::Left, {}, 300, y);
  }
  static void PressShift(views::ViewEngine& e, int row) {
    const int y = row * views::kRowHeight + 5;
    // Shift is held on both down and up, extending the selection from the previously pressed row.
    e.MouseDown(views::MouseButton::Left, {.shift = true}, 300, y);
    e.MouseUp(views::MouseButton::Left, {.shift = true}, 300, y);
  }
  // The page row of 1-based `item`; -1 when it is not on the page.
  static int ItemRow(const views::ViewEngine& e, int item) {
    for (int i = 0; i < e.page.used; ++i)
      if (e.page.rows[static_cast<size_t>(i)].itemNumber == item) return i;
    return -1;
  }
};

TEST_F(BookViewsGuiTest, EditMenuShowsTheClientAndOrderViews) {
  TForm1 form(ui, env);
  ASSERT_NO_FATAL_FAILURE(Start(form));
  core::Workspace& ws = form.workspace();
  views::ViewEngine& e = form.engine();

  // The returned index serves both as the users slot and as the row record looked up later.
  const int32_t client = ws.clientBook.CreateUser(false, "", -1);
  ASSERT_GE(client, 0);
  ws.users[static_cast<size_t>(client)].data[store::kName - 1] = "Ann";
  // The edited order is reset first, so nothing from an earlier edit reaches CreateOrder.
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
  // currentItem is 1-based, so 1 is the single client.
  EXPECT_EQ(e.Current().currentItem, 1);

  form.findChild<QAction*>("OrdersView1")->trigger();
  ASSERT_EQ(e.currentMode, views::kModeOrders);
  EXPECT_EQ(e.Current().itemCount, 1);
  const int orderRow = RowOf(e, order);
  ASSERT_GE(orderRow, 0);
  // The name cell shows the name set on the edited order before CreateOrder.
  EXPECT_EQ(e.page.rows[static_cast<size_t>(orderRow)].cells[book::kOrdName].text, "Bob");
  Press(e, orderRow);
  EXPECT_EQ(e.Current().currentItem, 1);
  form.close();
}

TEST_F(BookViewsGuiTest, ClientMadeFromTheCurrentMailAfterTheQuestion) {
  TForm1 form(ui, env);
  ASSERT_NO_FATAL_FAILURE(Start(form));
  core::Workspace& ws = form.workspace();
  views::ViewEngine& e = form.engine();
  // A single link at index 0, which the mail's fromLink points to.
  ws.links = {{1, "Ivan", "ivan@example.com", -1}};
  store::TMails m;
  m.inUse = 1;
  m.folder = m.homeFolder = mail::kFolderReceived;
  m.date = 1;
  m.fromLink = 0;
  ws.mails.push_back(m);

  form.findChild<QAction*>("ToolButton4")->trigger();
  ASSERT_EQ(e.currentMode, views::kModeMails);
  // Record 0 is the mail just pushed.
  const int row = RowOf(e, 0);
  ASSERT_GE(row, 0);
  Press(e, row);
  // Every question is answered Yes (the second one offers the address's
  // other mails); the texts are kept.
  std::vector<QString> asked;
  // A question box is modal and blocks MenuButtonClick. A timer polling every 10 ms therefore
  // answers Yes to whatever box is active and keeps its text.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked.push_back(box->text());
      box->button(QMessageBox::Yes)->click();
    }
  });
  answer.start();
  views::MenuEntry create;
  create.tag = book::kActClientFromMail;
  ASSERT_TRUE(form.rowInteraction().MenuButtonClick(e, create));
  answer.stop();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0], QString::fromUtf8("Создать пользователя по письму?"));
  // The mail now refers to the new client, which the client view must then list.
  ASSERT_GE(ws.mails[0].client, 0);

  form.findChild<QAction*>("ClientsView1")->trigger();
  ASSERT_EQ(e.currentMode, views::kModeClients);
  EXPECT_GE(RowOf(e, ws.mails[0].client), 0);
  form.close();
}

// A client's orders shown in the filter tab from the client view, their
// summary when both are marked, and a folder change from the row menu.
TEST_F(BookViewsGuiTest, ClientsOrdersFromTheClientViewTheirSummaryAndAFolderChange) {
  TForm1 form(ui, env);
  ASSERT_NO_FATAL_FAILURE(Start(form));
  core::Workspace& ws = form.workspace();
  views::ViewEngine& e = form.engine();
  views::ListInteraction& rows = form.rowInteraction();

  const int32_t client = ws.clientBook.CreateUser(false, "", -1);
  ASSERT_GE(client, 0);
  ws.users[static_cast<size_t>(client)].data[store::kName - 1] = "Ann";
  std::vector<int32_t> orders;
  for (int i = 0; i < 3; ++i) {
    // Each of the three orders gets one line, Setup at 100, and its own number and creation time.
    ws.orderBook.edited = book::NewOrder(ws.orderBook.lists);
    ws.orderBook.edited.data[store::kOrderNumber - 1] = "N" + std::to_string(i);
    ws.orderBook.edited.created = 10 + i;
    ws.orderBook.AddLine(-1, 1);
    ws.orderBook.edited.lines[0].name = "Setup";
    ws.orderBook.edited.lines[0].unitPrice = 100;
    ws.orderBook.UpdateOrder();
    orders.push_back(ws.orderBook.CreateOrder());
  }
  // The history names only orders 0 and 2, so the filter tab is expected to show two of the three.
  ws.clientBook.AddHistory(client, {10, -1, orders[0], "", "N0"});
  ws.clientBook.AddHistory(client, {12, -1, orders[2], "", "N2"});

  form.findChild<QAction*>("ClientsView1")->trigger();
  ASSERT_EQ(e.currentMode, views::kModeClients);
  // Item 1 is the only client, the one just created.
  Press(e, ItemRow(e, 1));
  views::MenuEntry show;
  show.tag = book::kActClientOrders;
  ASSERT_TRUE(rows.MenuButtonClick(e, show));
  ASSERT_EQ(e.currentMode, views::kModeOrders);
  EXPECT_EQ(e.Current().currentTab, book::kOrderFilter);
  EXPECT_EQ(e.Current().itemCount, 2);

  // A press on item 1, then a shift-press on item 2, marks both listed orders.
  Press(e, ItemRow(e, 1));
  PressShift(e, ItemRow(e, 2));
  // Free text lines are never merged.
  EXPECT_EQ(rows.state.orderSelectionSummary,
            "1. Setup - 100\r2. Setup - 100\r\r" + RU("Стоимость товара: ") + "200\r" + RU("Итого: ") + "200");
  bool shown = false;
  // The summary's line text must also appear in the first cell of some page row.
  for (int i = 0; i < e.page.used; ++i) shown = shown || e.page.rows[static_cast<size_t>(i)].cells[0].text == "2. Setup - 100";
  EXPECT_TRUE(shown);

  views::MenuEntry done;
  done.tag = book::kActOrderFolder;
  // The folder action moves only the marked N0 and N2 to done; N1 keeps the misc folder.
  ASSERT_TRUE(rows.MenuButtonClick(e, done));
  EXPECT_EQ(ws.orders[static_cast<size_t>(orders[0])].orderFolder, book::kDoneOrders);
  EXPECT_EQ(ws.orders[static_cast<size_t>(orders[1])].orderFolder, book::kMiscOrders);
  EXPECT_EQ(ws.orders[static_cast<size_t>(orders[2])].orderFolder, book::kDoneOrders);
  form.close();
}

}  // namespace
}  // namespace vondrel::app
