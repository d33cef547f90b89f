/*
 * Checks the order views against orders created in a temporary folder. It covers the cells of a
 * list row and the details panel under it, a page deep in a long list holding only the items from
 * its scroll position, and the goods grid with its summary rows. Page gives an empty page of a
 * chosen capacity.
 */
#include "book/order_view.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "views/view_mode.h"

namespace vondrel::book {
namespace {

using testing::OrderFolder;

views::ViewPage Page(int capacity) {
  views::ViewPage p;
  p.capacity = capacity;
  return p;
}

// Orders created one day apart, numbered "N<i>".
void AddOrders(OrderBook& b, int count) {
  // Each order is built in b.edited and stored by CreateOrder, so b.edited is overwritten on each
  // pass.
  for (int i = 0; i < count; ++i) {
    b.edited = NewOrder(b.lists);
    b.edited.source = kOwnShipped;
    b.edited.created = 45000 + i;
    b.edited.data[store::kOrderNumber - 1] = "N" + std::to_string(i);
    b.edited.data[store::kName - 1] = "Ivan";
    b.edited.sum = 1500.5f;
    b.CreateOrder();
  }
}

TEST(OrderViewTest, RowCellsAndDetails) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  OrderBook& b = *f.orders;
  b.edited = NewOrder(b.lists);
  b.edited.source = kOwnShipped;
  b.edited.created = util::EncodeDate(2026, 3, 5);
  // Sent late on 6 March and delivered early on 9 March, so the days cell shows that times of day
  // are dropped: 9 - 6 + 1 = 4.
  b.edited.sentDate = util::EncodeDateTime(2026, 3, 6, 23, 0, 0);
  b.edited.deliveredDate = util::EncodeDateTime(2026, 3, 9, 1, 0, 0);
  b.edited.sum = 1234.5f;
  b.edited.ourDeliveryCost = 300;
  b.edited.profit = 400;
  b.edited.data[store::kState - 1] = RU("Отправлен");
  b.edited.data[store::kOrderNumber - 1] = "A-7";
  b.edited.data[store::kGoodsText - 1] = "Disk";
  b.edited.data[store::kName - 1] = "Ivan";
  b.edited.data[store::kCompany - 1] = "Acme";
  // Index 29 is field code 30, the code the email cell reads.
  b.edited.data[29] = "ivan@x.ru";
  b.edited.history = {};
  const int32_t order = b.CreateOrder();
  // This entry becomes the page's last row; its mail index of -1 gives no mail icon.
  b.AddOrderMO(-1, order, b.edited.created, "created", RU("Заказ"));

  OrderView view(b);
  view.currentOrder = [order] { return order; };
  views::TViewMode mode;
  // The new order lands in kMiscOrders, as the folder icon checked below confirms.
  mode.currentTab = kMiscOrders;
  mode.itemCount = view.ItemCount(views::kModeOrders, kMiscOrders);
  ASSERT_EQ(mode.itemCount, 1);
  // Capacity 40 leaves room for the single row and the whole details panel.
  views::ViewPage page = Page(40);
  view.Produce(views::kModeOrders, mode, page);
  const views::TDataS& row = page.rows[0];
  EXPECT_EQ(row.rowRecord, order);
  EXPECT_EQ(row.cells[kOrdNumber].icon, kIconOrderFolderBase + kMiscOrders);
  EXPECT_EQ(row.cells[kOrdDate].text, "05.03.2026");
  EXPECT_EQ(row.cells[kOrdState].text, RU("Отправлен"));
  EXPECT_EQ(row.cells[kOrdState].textColour, 1);  // the state's colour in the client-state list
  EXPECT_EQ(row.cells[kOrdOrderNumber].text, "A-7");
  EXPECT_EQ(row.cells[kOrdGoods].text, "Disk");
  EXPECT_EQ(row.cells[kOrdQuantity].text, "");
  EXPECT_EQ(row.cells[kOrdSum].text, "1 234");  // no decimals for own orders (half to even)
  EXPECT_EQ(row.cells[kOrdName].text, "Ivan (Acme)");
  EXPECT_EQ(row.cells[kOrdEmail].text, "ivan@x.ru");
  EXPECT_EQ(row.cells[kOrdDeliveryCost].text, "300");
  EXPECT_EQ(row.cells[kOrdSent].text, "06.03.2026");
  EXPECT_EQ(row.cells[kOrdDeliveryDays].text, "4");

  // Below the list: the heading, label rows and the history line.
  int heading = -1;
  // The last heading row is taken; list rows are items, so it is the panel's heading.
  for (int i = 0; i < page.used; ++i)
    if (page.rows[i].rowKind == views::kRowHeading) heading = i;
  ASSERT_GE(heading, 0);
  EXPECT_EQ(page.rows[heading].cells[0].text, RU("Детали заказа:"));
  // Date, state, number and goods fill heading+1 to +4, so the sum is the fifth left line.
  EXPECT_EQ(page.rows[heading + 5].cells[1].text, "1 234    (Profit: 400)");  // English by default
  // Cell 3 is the right column's value; the name is its first line.
  EXPECT_EQ(page.rows[heading + 1].cells[3].text, "Ivan");
  EXPECT_EQ(page.rows[page.used - 1].cells[1].text, RU("Заказ(-1, 0)  created"));
}

// A page deep in a long list holds exactly the items from scrollTop on.
TEST(OrderViewTest, PageShowsOnlyItsOwnItems) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  AddOrders(*f.orders, 300);
  OrderView view(*f.orders);
  views::TViewMode mode;
  mode.currentTab = kAllOrders;
  mode.itemCount = view.ItemCount(views::kModeOrders, kAllOrders);
  // Item 251 comes first; listRows 30 is within 40 - 8 = 32, so exactly items 251 to 280 are
  // built.
  mode.scrollTop = 250;
  mode.listRows = 30;
  views::ViewPage page = Page(40);
  view.Produce(views::kModeOrders, mode, page);
  EXPECT_EQ(page.rows[0].itemNumber, 251);
  EXPECT_EQ(page.rows[0].cells[kOrdOrderNumber].text, "N250");
  EXPECT_EQ(page.rows[29].cells[kOrdOrderNumber].text, "N279");
  EXPECT_EQ(page.used, 30);  // no current order: no details
}

TEST(OrderViewTest, GoodsGridWithSummaryRows) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  OrderBook& b = *f.orders;
  const int32_t item = f.AddGood("Disk", 617, 0, 0);
  b.edited = NewOrder(b.lists);
  b.edited.data[store::kCity - 1] = "Tver";
  b.AddLine(item, 2);
  // Goods index -1 gives a line without a goods record, named afterwards.
  b.AddLine(-1, 1);
  b.edited.lines[1].name = "Box";
  b.edited.deliveryPrice = 300;
  // The second payment method brings in the surcharge row.
  b.edited.data[store::kPaymentMethod - 1] = b.lists.paymentMethods[1];
  b.UpdateOrder();
  OrderView view(b);
  views::TViewMode mode;
  mode.itemCount = view.ItemCount(views::kModeOrderLines, 0);
  ASSERT_EQ(mode.itemCount, 2);
  views::ViewPage page = Page(20);
  view.Produce(views::kModeOrderLines, mode, page);
  // Two lines, then surcharge, goods total, delivery and grand total: six rows.
  ASSERT_EQ(page.used, 6);
  EXPECT_EQ(page.rows[0].cells[kLineName].text, "Disk");
  EXPECT_EQ(page.rows[0].cells[kLinePrice].text, "617");
  EXPECT_EQ(page.rows[0].cells[kLineTotal].text, "1 234");
  EXPECT_EQ(page.rows[0].cells[kLineWeight].text, "0.00");
  EXPECT_EQ(page.rows[2].cells[kLineName].text, RU("+ 10% за оплату курьеру наличными при получении"));
  EXPECT_EQ(page.rows[2].cells[kLineTotal].text, "120");
  // 1234 for the lines plus the surcharge 120; adding delivery 300 gives the grand total 1654.
  EXPECT_EQ(page.rows[3].cells[kLineTotal].text, "1 354");
  EXPECT_EQ(page.rows[4].cells[kLineName].text, RU("Возмещение доставки (Tver)"));
  EXPECT_EQ(page.rows[5].cells[kLineName].text, RU("Итого"));
  EXPECT_EQ(page.rows[5].cells[kLineTotal].text, "1 654");
}

}  // namespace
}  // namespace vondrel::book
