/*
 * Tests OrderBook through an OrderFolder fixture built in a temporary directory: surcharge
 * rounding, profit with and without stock write-off, recomputed totals, discounts, delivery folded
 * into prices, creating orders for clients, and linking and unlinking orders, mails and history
 * entries. Most tests fill `b.edited`, call an OrderBook method, then check the edited order, the
 * goods stock or the tables. Persistence is checked by `f.Reopen()`, which reads the tables back
 * from disk.
 */
#include "book/order_book.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::book {
namespace {

using testing::OrderFolder;

// Data field codes are 1-based, so code 1 maps to `data[0]`; the reference lets a test write a
// field in place.
std::string& F(store::TOrders& o, int code) { return o.data[static_cast<size_t>(code - 1)]; }

// Ten percent of the total is rounded to whole tens with halves going to the even ten: 1234 gives
// 123.4 and so 120; 1250 gives 125, 12.5 tens, so 120; 1350 gives 135, 13.5 tens, so 140; 50 gives
// 5, half a ten, so 0.
TEST(OrderBookTest, SurchargeIsTenPercentRoundedToTensHalvesToEven) {
  struct Case { double total; float surcharge; };
  for (const Case c : {Case{1234, 120}, Case{1250, 120}, Case{1350, 140}, Case{50, 0}, Case{0, 0}})
    EXPECT_EQ(Surcharge(c.total), c.surcharge) << c.total;
}

// Profit of an order with a 10 % discount, a delivery price and three lines:
// a goods item (written off), a service (never written off) and a free text
// line; the figures are computed here from the rule, line by line.
TEST(OrderBookTest, ProfitWithDiscountDeliveryAndWriteOff) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t item = f.AddGood("Disk", 1000, 600, 5);
  const int32_t service = f.AddGood("Setup", 300, 100, 0, true);
  OrderBook& b = *f.orders;
  b.edited = NewOrder(b.lists);
  b.edited.companyIndex = 0;
  b.AddLine(item, 2);
  b.AddLine(service, 1);
  b.AddLine(-1, 1);
  b.edited.lines[2].unitPrice = 200;
  b.edited.deliveryPrice = 500;
  b.UpdateOrder();
  // 2 × 1000 for the disks, plus 300 for the service, plus 200 for the free line, gives 2500;
  // adding the 500 delivery gives 3000.
  ASSERT_FLOAT_EQ(b.edited.total, 2500);
  ASSERT_FLOAT_EQ(b.edited.totalWithDelivery, 3000);

  const double f90 = 0.9;
  // Each term follows one part of the order: a fee on the discounted total with delivery, then
  // each line's discounted revenue less its cost (two disks at 600, the service at 100, the free
  // line at no cost); the 0.06 factor is written as a float widened to double.
  const double expected = -(3000 * f90 * double(0.06f)) + (f90 * 2000 - 2 * 600) + (f90 * 300 - 100) + f90 * 200;
  EXPECT_NEAR(b.GetProfit(false, 10), expected, 1e-3);
  EXPECT_EQ(f.goodsBook->Get(item)->stock, 5);  // a look at the discount menu writes nothing off

  const double noDiscount = -(3000 * double(0.06f)) + (2000 - 1200) + (300 - 100) + 200;
  // GetProfit(true, 0) is the call that writes stock off: after reopening, the disk stock drops
  // from 5 to 3, and the service stays at 0.
  EXPECT_NEAR(b.GetProfit(true, 0), noDiscount, 1e-3);
  f.Reopen();
  EXPECT_EQ(f.goodsBook->Get(item)->stock, 3);
  EXPECT_EQ(f.goodsBook->Get(service)->stock, 0);
}

// An order with no company (index -1) yields zero profit, and even the write-off form of the call
// leaves the stock untouched.
TEST(OrderBookTest, ProfitWithoutCompanyIsZeroAndWritesNothingOff) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t item = f.AddGood("Disk", 1000, 600, 5);
  OrderBook& b = *f.orders;
  b.edited = NewOrder(b.lists);
  b.edited.companyIndex = -1;
  b.AddLine(item, 2);
  EXPECT_EQ(b.GetProfit(true, 0), 0);
  EXPECT_EQ(f.goodsBook->Get(item)->stock, 5);
}

TEST(OrderBookTest, RecomputeSurchargeGoodsTextWeightAndDeliveryLine) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t item = f.AddGood("Disk", 617, 0, 0);
  store::TGoods g = *f.goodsBook->Get(item);
  g.weight = 0.5f;
  f.goodsBook->ReplaceGood(item, g);
  OrderBook& b = *f.orders;
  b.edited = NewOrder(b.lists);
  b.AddLine(item, 2);
  b.AddLine(-1, 1);
  b.edited.lines[1].name = "Box";
  b.edited.lines[1].lineWeight = 1.25f;
  b.edited.deliveryPrice = -1;
  F(b.edited, store::kPaymentMethod) = b.lists.paymentMethods[1];
  b.UpdateOrder();
  // Choosing the second payment method adds the surcharge of the 1234 goods total, which is 120,
  // making a total of 1354; with delivery at -1, totalWithDelivery and sum equal the total.
  EXPECT_FLOAT_EQ(b.edited.surcharge, 120);
  EXPECT_FLOAT_EQ(b.edited.total, 1354);
  EXPECT_FLOAT_EQ(b.edited.totalWithDelivery, 1354);  // no delivery line
  EXPECT_FLOAT_EQ(b.edited.sum, 1354);
  // 2 disks at 0.5 each, plus the free line's own 1.25, gives 2.25.
  EXPECT_FLOAT_EQ(b.edited.weight, 2.25f);
  // Only a line with a quantity above one gets the " - N шт." suffix, and lines are joined by CR
  // LF.
  EXPECT_EQ(F(b.edited, store::kGoodsText), RU("Disk - 2 шт.\r\nBox"));
}

TEST(OrderBookTest, DiscountAndDeliveryIntoPrices) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  OrderBook& b = *f.orders;
  b.edited = NewOrder(b.lists);
  b.AddLine(-1, 2);
  b.AddLine(-1, 1);
  b.edited.lines[0].unitPrice = 999;
  b.edited.lines[1].unitPrice = 100;
  b.edited.deliveryPrice = 0;
  b.AddDiscount(15);
  // 15 % off gives 999 × 0.85 = 849.15, stored as 849, and 100 × 0.85 = 85; a zero delivery price
  // stays zero.
  EXPECT_FLOAT_EQ(b.edited.lines[0].unitPrice, 849);
  EXPECT_FLOAT_EQ(b.edited.lines[1].unitPrice, 85);
  EXPECT_FLOAT_EQ(b.edited.deliveryPrice, 0);
  EXPECT_NE(F(b.edited, store::kNotes).find(RU("Скидка 15%: ")), std::string::npos);

  b.edited.deliveryPrice = 500;
  ASSERT_TRUE(b.IncludeDeliveryInPrice());
  // The 500 delivery is spread over the 3 units (2 + 1), so each unit price gains 166; delivery is
  // then set to -1, so totalWithDelivery equals the total.
  EXPECT_FLOAT_EQ(b.edited.lines[0].unitPrice, 849 + 166);
  EXPECT_FLOAT_EQ(b.edited.lines[1].unitPrice, 85 + 166);
  EXPECT_FLOAT_EQ(b.edited.deliveryPrice, -1);
  EXPECT_FLOAT_EQ(b.edited.totalWithDelivery, b.edited.total);
}

// "Создать Заказ" for a client: asked, numbered, stored, in the client's
// history; saved from the order, the client carries its latest-order fields.
TEST(OrderBookTest, NewOrderForClientAndLatestOrderFields) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t item = f.AddGood("Disk", 1000, 600, 5);
  const int32_t client = f.AddClient("Ivan");
  OrderBook& b = *f.orders;
  // This stub hands out a number only for company 0, so any other company fails the numbering
  // step.
  b.takeNumber = [](int32_t company) { return NumberResult{company == 0, "N-7", ""}; };
  ::vondrel::testing::ScriptedUi ui;
  ui.Answer(util::Answer::Yes);
  const int32_t order = b.NewOrderForClient(client, 0, -1, 45000.5, ui);
  ASSERT_EQ(order, 0);
  // Exactly one question is asked, because the client has no selected history entry to attach.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "YN: " + RU("Создать новый заказ") + " Shop ?");

  store::TOrders* o = b.Mutable(order);
  EXPECT_EQ(F(*o, store::kOrderNumber), "N-7");
  EXPECT_EQ(F(*o, store::kName), "Ivan");
  EXPECT_EQ(F(*o, store::kCity), RU("Тверь"));
  EXPECT_EQ(F(*o, store::kState), RU("Заказ"));
  EXPECT_EQ(o->orderFolder, kMiscOrders);
  EXPECT_EQ(o->source, kOwnShipped);
  EXPECT_EQ(b.folders()[kAllOrders], std::vector<int32_t>{0});
  EXPECT_EQ(b.folders()[kMiscOrders], std::vector<int32_t>{0});

  // The window edits the order, then saves it into its client.
  b.edited = *o;
  b.AddLine(item, 1);
  b.edited.ourDeliveryCost = 250;
  b.edited.sentDate = 45001;
  F(b.edited, store::kWaybill) = "WB1";
  F(b.edited, store::kState) = RU("Отправлен");
  *o = b.edited;
  b.Save(order);
  ui.Answer(util::Answer::Yes);
  // UpdateUserData copies the order's fields into the client; Reopen then proves they were written
  // to disk.
  b.UpdateUserData(client, order, true, ui);
  f.Reopen();
  const store::TUsers& u = f.tables->users[static_cast<size_t>(client)];
  EXPECT_EQ(u.data[store::kOrderNumber - 1], "N-7");
  EXPECT_EQ(u.data[store::kGoodsText - 1], "Disk");
  EXPECT_EQ(u.data[store::kWaybill - 1], "WB1");
  EXPECT_EQ(u.data[store::kPaymentMethod - 1], "100%");
  EXPECT_EQ(u.data[store::kPaymentChannel - 1], RU("Сбербанк"));
  EXPECT_EQ(u.data[store::kState - 1], RU("Отправлен"));
  // One disk at 1000 is the last order's sum; 250 is the delivery cost set above.
  EXPECT_FLOAT_EQ(u.lastOrderSum, 1000);
  EXPECT_FLOAT_EQ(u.lastDeliveryCost, 250);
  EXPECT_EQ(u.sentDate, 45001);
  EXPECT_EQ(f.tables->orders[0].data[store::kOrderNumber - 1], "N-7");
}

// With the client's selected entry on a mail, "Yes" links the new order
// to that mail and gives the order the entry.
TEST(OrderBookTest, NewOrderAttachedToTheSelectedMail) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t client = f.AddClient("Ivan");
  f.tables->mails.emplace_back();
  f.tables->mails[0].inUse = 1;
  f.tables->mails[0].client = client;
  store::TUsers& u = f.tables->users[static_cast<size_t>(client)];
  u.history = {store::TMO{44000, 0, -1, "in", "Hello"}};
  u.historyIndex = 0;
  OrderBook& b = *f.orders;
  b.takeNumber = [](int32_t) { return NumberResult{true, "9", ""}; };
  ::vondrel::testing::ScriptedUi ui;
  // Two answers are queued: the first confirms creation, the second attaches the order to the
  // selected mail.
  ui.Answer(util::Answer::Yes);
  ui.Answer(util::Answer::Yes);
  const int32_t order = b.NewOrderForClient(client, 0, -1, 45000, ui);
  ASSERT_EQ(order, 0);
  EXPECT_EQ(ui.shown.back(), "YN: " + RU("Прикрепить заказ к выделенному письму?"));
  f.Reopen();
  EXPECT_EQ(f.tables->mails[0].order, order);
  // The selected entry's order index is filled in, in both the client's history and the order's
  // copy.
  EXPECT_EQ(f.tables->users[0].history, (std::vector<store::TMO>{{44000, 0, order, "in", "Hello"}}));
  EXPECT_EQ(f.tables->orders[0].history, (std::vector<store::TMO>{{44000, 0, order, "in", "Hello"}}));
}

TEST(OrderBookTest, NothingCreatedOnNoOrNumberError) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t client = f.AddClient("Ivan");
  OrderBook& b = *f.orders;
  b.takeNumber = [](int32_t) { return NumberResult{false, "", "refused"}; };
  ::vondrel::testing::ScriptedUi ui;
  // No answer is queued here, so the question is answered No and nothing is created.
  EXPECT_EQ(b.NewOrderForClient(client, 0, -1, 45000, ui), -1);  // answered No
  ui.Answer(util::Answer::Yes);
  EXPECT_EQ(b.NewOrderForClient(client, 0, -1, 45000, ui), -1);
  EXPECT_EQ(ui.shown.back(), "ERROR: " + RU("Ошибка при получении номера заказа."));
  // A company index outside the list fails before the question is asked, so the queued Yes is not
  // consumed.
  EXPECT_EQ(b.NewOrderForClient(client, 5, -1, 45000, ui), -1);  // no such company: not even asked
  EXPECT_EQ(b.NewOrderForClient(-1, 0, -1, 45000, ui), -1);
  EXPECT_TRUE(f.tables->orders.empty());
}

TEST(OrderBookTest, CreateOrderFindsDuplicateReusesSlotAndDeleteUnlinks) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t client = f.AddClient("Ivan");
  OrderBook& b = *f.orders;
  auto make = [&](const std::string& number, double created) {
    b.edited = NewOrder(b.lists);
    b.edited.source = kRegNow;
    b.edited.created = created;
    F(b.edited, store::kOrderNumber) = number;
    F(b.edited, store::kName) = "Ivan";
    return b.CreateOrder();
  };
  // Slots are handed out in order 0, 1, 2; the `created` values make the list sorted by date
  // differ from slot order.
  EXPECT_EQ(make("1", 30), 0);
  EXPECT_EQ(make("2", 10), 1);
  EXPECT_EQ(make("3", 20), 2);
  EXPECT_EQ(make("1", 40), 0);  // same source, number and name
  // The folder is sorted by `created`: 10, then 20, then order 0 (whose duplicate call gave it
  // 40).
  EXPECT_EQ(b.folders()[kAllOrders], (std::vector<int32_t>{1, 2, 0}));

  // Order 1 has a mail and history entries in the client.
  f.tables->mails.emplace_back();
  f.tables->mails[0].inUse = 1;
  f.tables->mails[0].order = 1;
  store::TUsers& u = f.tables->users[static_cast<size_t>(client)];
  u.history = {store::TMO{5, 0, 1, "", "mail"}, store::TMO{6, -1, 1, "", "order"}, store::TMO{7, -1, 2, "", "other"}};
  f.clientBook->Save(client);
  ASSERT_TRUE(b.DeleteOrder(1));
  EXPECT_EQ(make("4", 50), 1);  // the freed slot is reused
  f.Reopen();
  EXPECT_EQ(f.tables->mails[0].order, -1);
  // Deleting order 1 keeps the entry that carries a mail (mail index 0) but clears its order; it
  // drops the entry that has no mail (-1); the entry of order 2 is untouched.
  EXPECT_EQ(f.tables->users[0].history, (std::vector<store::TMO>{{5, 0, -1, "", "mail"}, {7, -1, 2, "", "other"}}));
  EXPECT_EQ(f.tables->orders[1].data[store::kOrderNumber - 1], "4");
}

TEST(OrderBookTest, OrderHistoryStaysSortedAndDeleteEntryUnlinksMail) {
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t client = f.AddClient("Ivan");
  OrderBook& b = *f.orders;
  b.edited = NewOrder(b.lists);
  const int32_t order = b.CreateOrder();
  f.tables->mails.emplace_back();
  f.tables->mails[0].inUse = 1;
  f.tables->mails[0].order = order;
  f.tables->users[0].history = {store::TMO{5, 0, order, "", "m"}};
  // Entries are kept sorted by date, and an equal date goes after existing ones: "a" (5), then "b"
  // and "c" (both 20) in insertion order.
  b.AddOrderMO(-1, order, 20, "b", "k");
  b.AddOrderMO(0, order, 5, "a", "k");
  b.AddOrderMO(-1, order, 20, "c", "k");
  const store::TOrders& o = *b.Get(order);
  ASSERT_EQ(o.history.size(), 3u);
  EXPECT_EQ(o.history[0].text + o.history[1].text + o.history[2].text, "abc");
  // The index points to the last entry added, "c", at position 2.
  EXPECT_EQ(o.historyIndex, 2);
  // Removing entry 0 ("a", on mail 0) unlinks that mail and clears the order index of the client's
  // matching entry.
  b.DeleteOrderMO(client, order, 0);
  EXPECT_EQ(b.Get(order)->history.size(), 2u);
  EXPECT_EQ(f.tables->mails[0].order, -1);
  EXPECT_EQ(f.tables->users[0].history[0].orderIndex, -1);
}

}  // namespace
}  // namespace vondrel::book
