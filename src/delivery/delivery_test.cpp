// Tracking checks against a real HTTP peer (tests/peers/tracking_server.py)
// on 127.0.0.1, the bulk update and the order window's delivery commands.
#include "delivery/delivery.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "delivery/services.h"
#include "net/transfer.h"
#include "testing/peer_process.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::delivery {
namespace {

using book::testing::OrderFolder;

// This must stay below the 5 s delay of the slow page so that the time-out case fails as intended.
constexpr long kTestTimeoutMs = 1500;  // the slow page answers after 5 s

std::string SpsrPage(const std::string& answer) {
  // The raw strings keep the backslashes before the quotes and the slash, which TrackingAnswer's
  // SPSR marker requires.
  return RU(R"(<div>Дата : <span class=\"monitoring-out-value\">)") + answer + R"(<\/span></div>)";
}

// Serves the files of `pages` through a local peer process and points every service's tracking
// host at it.
struct TrackingFixture : ::testing::Test {
  void SetUp() override {
    // A port of 0 means the peer did not start, and every test depends on it.
    ASSERT_GT(server.port(), 0);
    const std::string host = "http://127.0.0.1:" + std::to_string(server.port());
    // All services share the one host; the path each request takes tells the pages apart.
    for (std::string& url : settings.trackingUrl) url = host;
    settings.timeoutMs = kTestTimeoutMs;
  }
  void Page(const std::string& name, const std::string& bytes) { vondrel::testing::WriteAll(pages.file(name), bytes); }
  // A stored shipped order of `service` with `waybill`, paid by method
  // `method` (0 = the first entry), for `client` (-1 none).
  int32_t Order(int service, const std::string& waybill, int method, int32_t client) {
    // The order is built in the book's edited slot, and CreateOrder then stores it.
    store::TOrders& e = f.orders->edited;
    e = book::NewOrder(f.orders->lists);
    e.source = book::kOwnShipped;
    e.deliveryService = static_cast<uint8_t>(service);
    // Numbers N1, N2, ... follow the creation order and reappear in the messages, such as "Заказ
    // N1".
    e.data[store::kOrderNumber - 1] = "N" + std::to_string(++numbers);
    e.data[store::kName - 1] = "n" + std::to_string(numbers);
    e.data[store::kWaybill - 1] = waybill;
    e.data[store::kState - 1] = RU("Отправлен");
    e.data[store::kPaymentMethod - 1] = f.orders->lists.paymentMethods[static_cast<size_t>(method)];
    const int32_t order = f.orders->CreateOrder();
    // The history entry ties the order to the client, which is what lets a check reach the
    // client's record.
    if (client >= 0) f.clientBook->AddHistory(client, store::TMO{1.0, -1, order, "k", "t"});
    return order;
  }
  std::string State(int32_t order) { return f.orders->Get(order)->data[store::kState - 1]; }

  // Members are built in declaration order, so these folders exist before `server` and `f` use
  // their paths.
  vondrel::testing::TempDir pages, data;
  vondrel::testing::PeerProcess server{"tracking_server.py", {pages.path()}};
  OrderFolder f{data.path()};
  DeliverySettings settings;
  vondrel::testing::ScriptedUi ui;
  int numbers = 0;
};

// One order per service, each with a page that reports a hand-over. Each check is expected to
// return true, show a message and change the order's state.
TEST_F(TrackingFixture, HandOverFoundOnEachServicesPageIsBooked) {
  Page("spsr-12345678", SpsrPage("21.03.2008 14:05:00"));
  Page("ems-EA123RU", "<td>\xD0\x92\xD1\x80\xD1\x83\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5</td><td>02.04.2009</td>");
  Page("pony-PX-77", RU("<tr><td><input value=\"03.05.2010\" /><td><p>10:15:00<input type=x>Доставлено получателю"));
  Page("post-11122233", RU("<TD ALIGN=\"left\">Вручение</TD><TD ALIGN=\"left\">05.01.2011 12:00:07</TD>"));
  const int32_t client = f.AddClient("C");
  // The waybill "12-345 678" is cleaned to digits, so the page spsr-12345678 answers it.
  const int32_t spsr = Order(kSpsr, "12-345 678", 1, client);
  // The spaces and the dot around EA123RU are removed before the request.
  const int32_t ems = Order(kEms, " EA123RU.", 0, -1);
  const int32_t pony = Order(kPony, "PX-77", 0, -1);
  const int32_t post = Order(kRussianPost, "11122233", 1, -1);

  EXPECT_TRUE(CheckOnlineDelivery(settings, *f.orders, client, spsr, ui));
  EXPECT_TRUE(CheckOnlineDelivery(settings, *f.orders, -1, ems, ui));
  EXPECT_TRUE(CheckOnlineDelivery(settings, *f.orders, -1, pony, ui));
  EXPECT_TRUE(CheckOnlineDelivery(settings, *f.orders, -1, post, ui));
  // Minutes are shown without leading zeros, and an answer with no time shows "0:0".
  const std::vector<std::string> shown = {
      "OK: function\r\r" + RU("Заказ N1 вручен 21.03.2008 14:5"), "OK: function\r\r" + RU("Заказ N2 вручен 02.04.2009 0:0"),
      "OK: function\r\r" + RU("Заказ N3 вручен 03.05.2010 10:15"), "OK: function\r\r" + RU("Заказ N4 вручен 05.01.2011 12:0")};
  EXPECT_EQ(ui.shown, shown);
  // By the expectations below, orders paid by method 1 take the state СПСР whatever their service
  // (the Russian Post order too), and prepaid ones take Вручен.
  EXPECT_EQ(f.clientBook->Get(client)->data[store::kState - 1], RU("СПСР"));  // cash on delivery

  // Reopening reads everything back from disk, proving that the states and dates were written to
  // the files.
  f.Reopen();  // the orders and the client reached their files
  EXPECT_EQ(State(spsr), RU("СПСР"));
  EXPECT_EQ(State(ems), RU("Вручен"));
  EXPECT_EQ(State(pony), RU("Вручен"));
  EXPECT_EQ(State(post), RU("СПСР"));
  // The stored date keeps the seconds that the message leaves out.
  EXPECT_DOUBLE_EQ(f.orders->Get(spsr)->deliveredDate, util::EncodeDateTime(2008, 3, 21, 14, 5, 0));
  EXPECT_DOUBLE_EQ(f.orders->Get(post)->deliveredDate, util::EncodeDateTime(2011, 1, 5, 12, 0, 7));
  EXPECT_EQ(f.clientBook->Get(client)->data[store::kState - 1], RU("СПСР"));
}

// Every case fails in its own way; none may change the order's state, show a message or touch the
// client.
TEST_F(TrackingFixture, FailuresLeaveTheOrderUndeliveredAndSilent) {
  Page("spsr-1000001", "<html>no markers here</html>");
  Page("spsr-1000002", SpsrPage("soon"));
  Page("spsr-1000003", SpsrPage("31.02.2008 10:00:00"));
  Page("ems-slow1", "<td>\xD0\x92\xD1\x80\xD1\x83\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5</td><td>02.04.2009</td>");
  Page("ems-huge1", "<td>\xD0\x92\xD1\x80\xD1\x83\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5</td><td>02.04.2009</td>");
  Page("post-2000001", RU("<TD ALIGN=\"left\">Прием</TD><TD ALIGN=\"left\">05.01.2011</TD>"));
  const int32_t client = f.AddClient("C");
  struct Case {
    int service;
    std::string waybill;
  };
  const Case cases[] = {
      {kSpsr, "1000001"},        // a page without the markers
      {kSpsr, "1000002"},        // an answer that is no date
      {kSpsr, "1000003"},        // a date that does not exist
      {kSpsr, "1000009"},        // 404
      {kEms, "slow1"},           // time-out: a good page, but after 5 s
      {kEms, "huge1"},           // 50 MB ending in a good answer: read up to the limit, then given up
      {kRussianPost, "2000001"}, // no hand-over line
      {kRegionCourier, "3000001"},
      {kNoService, "3000002"},
      {kSpsr, "1234"},           // a waybill of 4 characters is never asked
  };
  for (const Case& c : cases) {
    // All orders belong to the same client and are prepaid (method 0).
    const int32_t order = Order(c.service, c.waybill, 0, client);
    // A nonzero date is planted so that a failed check is seen to reset it to 0.
    f.orders->Mutable(order)->deliveredDate = 5;
    EXPECT_FALSE(CheckOnlineDelivery(settings, *f.orders, client, order, ui)) << c.waybill;
    EXPECT_EQ(State(order), RU("Отправлен")) << c.waybill;
    // The four-character waybill is never asked, so its planted date is not checked.
    if (c.waybill.size() > 4) {
      EXPECT_EQ(f.orders->Get(order)->deliveredDate, 0) << c.waybill;
    }
  }
  EXPECT_TRUE(ui.shown.empty());
  // The client's state must stay "old" through all the failures.
  EXPECT_EQ(f.clientBook->Get(client)->data[store::kState - 1], "old");
  // Order -1 does not exist, and the check returns false.
  EXPECT_FALSE(CheckOnlineDelivery(settings, *f.orders, client, -1, ui));
}

// Calls the HTTP helper directly: a time-out, a reply over the size limit, a 404 and a small page.
TEST_F(TrackingFixture, TimeOutAndBoundedRead) {
  Page("ems-slow2", "x");
  std::string page;
  // A reply that does not arrive within the time-out is reported as Unreachable.
  net::NetStatus s = net::HttpGetText(settings.trackingUrl[kEms] + "/tracking/slow2", page, kTestTimeoutMs, 1024);
  EXPECT_EQ(s.error, net::NetError::Unreachable) << s.text;
  // The 50 MB page stops at the limit: nothing beyond it is kept.
  s = net::HttpGetText(settings.trackingUrl[kEms] + "/tracking/huge2", page, 10000, 1u << 20);
  // 1u << 20 is 1048576, the number quoted in the error text.
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.text, "the reply is longer than 1048576 bytes");
  EXPECT_TRUE(page.empty());
  // An HTTP error status is a Transfer error, and its text carries the code.
  s = net::HttpGetText(settings.trackingUrl[kEms] + "/tracking/none", page, kTestTimeoutMs, 1024);
  EXPECT_EQ(s.error, net::NetError::Transfer);
  EXPECT_NE(s.text.find("404"), std::string::npos) << s.text;
  Page("ems-small", "<p>ok</p>");
  s = net::HttpGetText(settings.trackingUrl[kEms] + "/tracking/small", page, kTestTimeoutMs, 1024);
  // A page under the limit is returned whole.
  EXPECT_TRUE(s.ok()) << s.text;
  EXPECT_EQ(page, "<p>ok</p>");
}

// Five shipped-looking orders: two delivered (one without a client), one still waiting, one with a
// two-character waybill and one whose state differs by a trailing space.
TEST_F(TrackingFixture, UpdateOfAllShippedOrdersReports) {
  Page("spsr-111111", SpsrPage("21.03.2008 14:05:00"));
  Page("spsr-222222", SpsrPage("22.03.2008"));
  const int32_t anna = f.AddClient("Anna");
  const int32_t delivered = Order(kSpsr, "111111", 0, anna);
  const int32_t alone = Order(kSpsr, "222222", 0, -1);  // no client's history names it
  const int32_t waiting = Order(kSpsr, "333333", 0, anna);
  const int32_t shortBill = Order(kSpsr, "12", 0, -1);
  const int32_t notShipped = Order(kSpsr, "111111", 0, -1);
  // The trailing space makes this state differ from the shipped one, so the order is not counted
  // as shipped.
  f.orders->Mutable(notShipped)->data[store::kState - 1] = RU("Отправлен ");

  const DeliveryRun run = UpdateDeliveryStates(settings, *f.orders, ui);
  // 4 = delivered, alone, waiting and shortBill. The short waybill is counted although it is never
  // asked.
  EXPECT_EQ(run.checked, 4);
  EXPECT_EQ(run.delivered, 2);
  // Three messages: one for each of the two deliveries, then the report that lists the clients
  // involved.
  ASSERT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ui.shown[2], "OK: " + RU("Проверено: 4\rДоставлено: 2") + "\r\r" + f.clientBook->GetUserData(anna));
  // The progress bar runs over the four checked orders and is stopped afterwards.
  EXPECT_EQ(ui.barMax, 4);
  EXPECT_EQ(ui.barPos, 4);
  EXPECT_FALSE(ui.barRunning);
  EXPECT_EQ(State(delivered), RU("Вручен"));
  EXPECT_EQ(State(alone), RU("Вручен"));
  EXPECT_EQ(State(waiting), RU("Отправлен"));
  EXPECT_EQ(State(shortBill), RU("Отправлен"));
  EXPECT_EQ(f.clientBook->Get(anna)->data[store::kState - 1], RU("Вручен"));

  // Nothing shipped any more but the two that stay: no delivery, the report still comes.
  vondrel::testing::ScriptedUi quiet;
  // With these two moved out of the shipped state, nothing is left to check.
  for (int32_t o : {waiting, shortBill}) f.orders->Mutable(o)->data[store::kState - 1] = RU("Вручен");
  const DeliveryRun none = UpdateDeliveryStates(settings, *f.orders, quiet);
  EXPECT_EQ(none.checked, 0);
  // With zero orders checked, no message is shown and the bar is not left running.
  EXPECT_TRUE(quiet.shown.empty());
  EXPECT_FALSE(quiet.barRunning);
}

TEST(DeliveryCommandsTest, PriceFromTheTariffAndTheTrackingPageOpened) {
  DeliverySettings s;
  s.tariffBase[kSpsr] = 300;
  s.tariffPerKg[kSpsr] = 45.5;
  vondrel::testing::ScriptedUi ui;
  uint8_t service = kSpsr;
  // 2.2 kg is rounded up to 3 kg.
  EXPECT_EQ(GetOnlineDelivery(s, service, "Tver", 2.2, 1000, ui), 437);  // 300 + 3 x 45.5 = 436.5, to even
  // An exact 2.0 kg stays 2 kg: 300 + 91 = 391.
  EXPECT_EQ(GetOnlineDelivery(s, service, "Tver", 2.0, 1000, ui), 391);
  EXPECT_EQ(service, kSpsr);
  service = kEms;
  // EMS has no tariff, so it prices as 0 and shows one message naming the service.
  EXPECT_EQ(GetOnlineDelivery(s, service, "Tver", 1, 1000, ui), 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].find("EMS"), std::string::npos);

  std::vector<std::string> opened;
  // The callback collects the links so the test can see what would have been opened.
  s.openLink = [&](const std::string& link) { opened.push_back(link); };
  s.trackingUrl[kSpsr] = "https://spsr.test/";
  s.webSite[kPony] = "https://pony.test";
  // The host's trailing slash is dropped, and the waybill is reduced to its digits (12345).
  OpenOnlineDelivery(s, kSpsr, "12-34 5", ui);
  OpenOnlineDelivery(s, kPony, "PX1", ui);  // its page takes a form: the web site instead
  // The regional courier has neither a tracking request nor a site, so it shows a message.
  OpenOnlineDelivery(s, kRegionCourier, "R1", ui);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://spsr.test/components/monitoring/monitoring.php?usernumlist=12345",
                                              "https://pony.test"}));
  // The two messages are the EMS tariff one and the regional courier one.
  EXPECT_EQ(ui.shown.size(), 2u);  // no page for Region-Courier
}

}  // namespace
}  // namespace vondrel::delivery
