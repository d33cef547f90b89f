/*
 * Checks ApplyMailKind on a fixture with one client, one order and two unread mails in the
 * client's history. A shipped kind moves the order to the done folder with its sent date, copies
 * the client's name and address over the order's, keeps the order's city and number, and clears
 * only the order's mail. A processed kind sets both states and leaves the folder, date and name
 * alone; an unknown kind or order -1 changes nothing.
 */
#include "core/mail/mail_send_state.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::core {
namespace {

// A client with an order, the order's unread mail in the client's history,
// and another unread mail of the client that belongs to no order.
struct ClientWithOrder {
  testing::TempDir dir;
  book::testing::OrderFolder f{dir.path()};
  int32_t client = -1, order = -1;
  ClientWithOrder() {
    client = f.AddClient(RU("Иван"));
    f.tables->users[static_cast<size_t>(client)].data[store::kAddress - 1] = RU("ул. Новая, 1");
    store::TOrders o;
    o.inUse = 1;
    o.orderFolder = book::kMiscOrders;
    o.data[store::kName - 1] = "old name";
    o.data[store::kCity - 1] = RU("Москва");
    o.data[store::kOrderNumber - 1] = "77";
    f.tables->orders.push_back(o);
    order = 0;
    f.orders->Save(order);
    // Mail 0 belongs to the order and mail 1 to no order (-1); both enter the client's history, so
    // CheckNowMO walks over both and must pick only the first.
    for (int32_t mailOrder : {order, -1}) {
      store::TMails m;
      m.inUse = 1;
      m.unread = 1;
      m.client = client;
      m.order = mailOrder;
      f.tables->mails.push_back(m);
      const int32_t index = static_cast<int32_t>(f.tables->mails.size() - 1);
      f.tables->store.Save(store::kKindMail, index);
      f.clientBook->AddHistory(client, {1.0, index, mailOrder, "", ""});
    }
  }
};

TEST(MailKind, ShippedMovesTheOrderToDoneWithTheClientsContactData) {
  ClientWithOrder w;
  ASSERT_TRUE(ApplyMailKind(*w.f.orders, w.client, w.order, RU("Отправлен"), 46000.5));
  w.f.Reopen();
  const store::TOrders& o = w.f.tables->orders[0];
  const store::TUsers& u = w.f.tables->users[static_cast<size_t>(w.client)];
  EXPECT_EQ(o.orderFolder, book::kDoneOrders);
  EXPECT_EQ(o.sentDate, 46000.5);
  EXPECT_EQ(o.data[store::kState - 1], RU("Отправлен"));
  EXPECT_EQ(u.data[store::kState - 1], RU("Отправлен"));
  EXPECT_EQ(o.data[store::kName - 1], RU("Иван"));
  EXPECT_EQ(o.data[store::kAddress - 1], RU("ул. Новая, 1"));
  EXPECT_EQ(o.data[store::kCity - 1], RU("Москва"));  // the order's own
  EXPECT_EQ(o.data[store::kOrderNumber - 1], "77");
  EXPECT_EQ(w.f.tables->mails[0].unread, 0);  // the order's mail
  EXPECT_EQ(w.f.tables->mails[1].unread, 1);  // another order's
}

TEST(MailKind, ProcessedSetsTheStatesOnlyAndOtherKindsNothing) {
  ClientWithOrder w;
  // "Письмо" is none of the state kinds and order -1 has no record, so both calls return false
  // before anything is written; mail 0 still being unread shows that.
  EXPECT_FALSE(ApplyMailKind(*w.f.orders, w.client, w.order, RU("Письмо"), 46000.5));
  EXPECT_FALSE(ApplyMailKind(*w.f.orders, w.client, -1, RU("Обработан"), 46000.5));
  EXPECT_EQ(w.f.tables->mails[0].unread, 1);
  ASSERT_TRUE(ApplyMailKind(*w.f.orders, w.client, w.order, RU("Обработан"), 46000.5));
  w.f.Reopen();
  const store::TOrders& o = w.f.tables->orders[0];
  EXPECT_EQ(o.orderFolder, book::kMiscOrders);
  EXPECT_EQ(o.sentDate, 0);
  EXPECT_EQ(o.data[store::kState - 1], RU("Обработан"));
  EXPECT_EQ(w.f.tables->users[static_cast<size_t>(w.client)].data[store::kState - 1], RU("Обработан"));
  EXPECT_EQ(o.data[store::kName - 1], "old name");
  EXPECT_EQ(w.f.tables->mails[0].unread, 0);
}

}  // namespace
}  // namespace vondrel::core
