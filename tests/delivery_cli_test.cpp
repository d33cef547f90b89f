// "vondrel-cli order track": the real program asks a real tracking page
// (tests/peers/tracking_server.py) whose host comes from Vondrel.ini, books
// the hand-over into the order and its client files.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/peer_process.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel {
namespace {

// Two shipped SPSR orders with waybills 111111 and 222222, the first one
// named in the history of the one client.
void WriteShippedOrders(const std::string& data) {
  // Both tables are bound to these vectors through MakeTable, so each record is filled in place
  // and then written by its index with SaveFileData. Fields are reached with kX - 1 because the
  // kind constants count from one and the data array counts from zero.
  std::vector<store::TOrders> orders(2);
  std::vector<store::TUsers> users(1);
  store::BlockStore orderFile(store::kKindOrder, data, store::MakeTable(orders));
  store::BlockStore userFile(store::kKindUser, data, store::MakeTable(users));
  util::NullUi ui;
  ASSERT_TRUE(orderFile.Open(ui));
  ASSERT_TRUE(userFile.Open(ui));
  for (int i = 0; i < 2; ++i) {
    store::TOrders& o = orders[static_cast<size_t>(i)];
    o.inUse = 1;
    o.source = 1;
    o.deliveryService = 1;
    o.data[store::kOrderNumber - 1] = "N" + std::to_string(i + 1);
    o.data[store::kState - 1] = util::Utf8ToCp1251("Отправлен");
    o.data[store::kPaymentMethod - 1] = "100%";
    // The first waybill keeps a dash while the page below is stored as spsr-111111, so the
    // expected delivery of order 0 only holds if tracking drops the dash before asking the page.
    o.data[store::kWaybill - 1] = i == 0 ? "111-111" : "222222";
    orderFile.SaveFileData(i);
  }
  users[0].inUse = 1;
  users[0].data[store::kName - 1] = "Ivan";
  // The one client is the record whose state must later turn into the delivered state.
  users[0].history.push_back(store::TMO{1.0, -1, 0, "k", "t"});
  userFile.SaveFileData(0);
  // Both files are closed before the program runs, so the program reads only what was saved here.
  orderFile.Close();
  userFile.Close();
}

TEST(DeliveryCliTest, OrderTrackBooksTheHandOverFromTheConfiguredHost) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  testing::TempDir dir, pages;
  // The runtime and config folders point into the temporary folder, so the program reads the
  // Vondrel.ini written below and nothing from the user's session.
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  testing::PeerProcess server("tracking_server.py", {pages.path()});
  ASSERT_GT(server.port(), 0);
  // The page is named after the carrier and the bare waybill. Its body is stored in cp1251 with
  // escaped quotes and slash, and holds the hand-over time the program must read out.
  testing::WriteAll(pages.file("spsr-111111"),
                    util::Utf8ToCp1251(R"(Дата : <span class=\"monitoring-out-value\">21.03.2008 14:05:00<\/span>)"));
  ASSERT_EQ(system(("mkdir -p " + dir.file("config/Vondrel")).c_str()), 0);
  // The ini names the local server as the SPSR tracking host and sets a five-second delivery
  // timeout.
  testing::WriteAll(dir.file("config/Vondrel/Vondrel.ini"),
                    "[Software\\Vondrel]\nDeliveryTrackSPSR=http://127.0.0.1:" + std::to_string(server.port()) +
                        "\nDeliveryTimeout=5\n");
  const std::string data = dir.file("Data/");
  ASSERT_EQ(system(("mkdir -p " + data).c_str()), 0);
  WriteShippedOrders(data);

  // The trailing "0" limits the run to order index 0.
  testing::ProgramRun run = testing::RunProgram(cli, {"--data", data, "order", "track", "0"});
  EXPECT_EQ(run.code, 0) << run.err;
  // The columns are index, order number, result and new state. The minutes come out as "5", not
  // "05", and the test expects exactly that.
  EXPECT_EQ(run.out, "0\tN1\tdelivered 21.03.2008 14:5\tВручен\n");
  EXPECT_NE(run.err.find("Заказ N1 вручен 21.03.2008 14:5"), std::string::npos) << run.err;

  // The first order is no longer shipped: the run checks the second only.
  run = testing::RunProgram(cli, {"--data", data, "order", "track"});
  EXPECT_EQ(run.code, 0) << run.err;
  // Order N1 now holds the delivered state, so only order 1 is checked. Its page does not exist,
  // so it stays shipped and the summary counts 1 checked and 0 delivered.
  EXPECT_EQ(run.out, "1\tN2\tnot delivered\tОтправлен\nchecked 1, delivered 0\n");
  EXPECT_NE(run.err.find("Проверено: 1"), std::string::npos) << run.err;

  std::vector<store::TUsers> users;
  store::BlockStore userFile(store::kKindUser, data, store::MakeTable(users));
  userFile.LoadFileData();
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].data[store::kState - 1], util::Utf8ToCp1251("Вручен"));
  // An index that is not a number is a usage error and exits with 2.
  EXPECT_EQ(testing::RunProgram(cli, {"--data", data, "order", "track", "x"}).code, 2);
}

}  // namespace
}  // namespace vondrel
