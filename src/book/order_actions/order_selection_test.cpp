/*
 * Checks SummariseOrders on three orders pushed straight into the order table. Their line totals,
 * totals and sums are set here by hand the way UpdateOrder forms them, and the expected text,
 * share and profit are traced from those rows.
 */
#include "book/order_actions/order_selection.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::book {
namespace {

struct SummaryLine {
  int goods;  // 0 "Alpha", 1 "Beta", -1 free text
  uint8_t kind;
  int32_t quantity;
  float price;
};
struct SummaryOrder {
  std::vector<SummaryLine> lines;
  float surcharge, delivery, profit;
};

// Three orders merged: equal goods and kind add up, another kind stays
// apart, a free text line comes last; "Beta" sorts before "Alpha" because
// the display order goes by type first.
TEST(OrderSelection, MergesLinesInDisplayOrderAndAddsThePositiveSums) {
  ::vondrel::testing::TempDir dir;
  testing::OrderFolder f(dir.path());
  const int32_t alpha = f.AddGood("Alpha", 100, 50, 0);
  const int32_t beta = f.AddGood("Beta", 10, 5, 0);
  store::TGoods g = *f.goodsBook->Get(alpha);
  // Giving Alpha type 2 makes the rebuilt display list put Beta first; the assertion guards the
  // order the summary text expects.
  g.typeIndex = 2;
  f.goodsBook->ReplaceGood(alpha, g);
  f.goodsBook->UpdateGoods();
  ASSERT_EQ(f.goodsBook->DisplayList(), (std::vector<int32_t>{beta, alpha}));

  // Each row holds lines {goods, kind, quantity, price}, then surcharge, delivery and profit;
  // delivery -1 and 0 must not reach the delivery sum.
  const SummaryOrder orders[] = {
      {{{0, 0, 2, 100}, {1, 0, 1, 10}}, 0, 300, 70},
      {{{0, 0, 1, 100}, {0, 3, 1, 20}, {-1, 0, 3, 5}}, 10, -1, 30.5f},
      {{{1, 0, 1, 10}}, 0, 0, 0},
  };
  std::vector<int32_t> indexes;
  for (const SummaryOrder& s : orders) {
    store::TOrders o = NewOrder(f.orders->lists);
    double total = 0;
    for (const SummaryLine& l : s.lines) {
      store::TOrderGood line;
      line.goodsIndex = l.goods == 0 ? alpha : l.goods == 1 ? beta : -1;
      line.lineKind = l.kind;
      line.quantity = l.quantity;
      line.unitPrice = l.price;
      line.lineTotal = l.price * static_cast<float>(l.quantity);
      line.name = l.goods < 0 ? "Note" : "own text";
      total += line.lineTotal;
      o.lines.push_back(line);
    }
    o.surcharge = s.surcharge;
    // Goods plus surcharge: order 1 gives 210 (510 with delivery 300), order 2 gives 135 + 10 =
    // 145, order 3 gives 10, so the sums read 365 and 665.
    o.total = static_cast<float>(total + s.surcharge);
    o.deliveryPrice = s.delivery;
    o.totalWithDelivery = o.total + (s.delivery > 0 ? s.delivery : 0);
    o.profit = s.profit;
    f.tables->orders.push_back(o);
    indexes.push_back(static_cast<int32_t>(f.tables->orders.size()) - 1);
  }

  // Merged lines are Beta 10 + 10, Alpha kind 0 200 + 100, Alpha kind 3 20 (quantity 1, so no
  // count) and the note 15. Goods lines show the item name, not "own text".
  const OrderSelectionSummary s = SummariseOrders(*f.orders, indexes);
  // Goods 200 + 10 + 100 + 20 + 15 + 10 = 355; surcharge 10; delivery 300.
  EXPECT_EQ(s.text, "1. Beta (2" + RU(" шт.)") + " - 20\r2. Alpha (3" + RU(" шт.)") + " - 300\r3. Alpha - 20\r" +
                        "4. Note (3" + RU(" шт.)") + " - 15\r\r" +
                        RU("+ 10% за оплату курьеру наличными при получении: ") + "10\r" +
                        RU("Стоимость товара: ") + "365\r" + RU("Возмещение доставки: ") + "300\r" + RU("Итого: ") +
                        "665");
  EXPECT_FLOAT_EQ(s.share, 0.94f * 355);
  // 70 + 30.5 + 0.
  EXPECT_FLOAT_EQ(s.profit, 100.5f);

  // One order, or one order in use among free slots, gives no summary.
  EXPECT_TRUE(SummariseOrders(*f.orders, {indexes[0]}).text.empty());
  // Slot 99 is not in use, so only one order is marked.
  EXPECT_TRUE(SummariseOrders(*f.orders, {indexes[0], 99}).text.empty());
}

}  // namespace
}  // namespace vondrel::book
