// The workspace's order book in the full edition: "Создать Заказ" numbers
// the order from the company's counter, and the raised counter is in the
// Data file on disk before the program closes.
#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/program_folders_test.h"
#include "core/registry.h"
#include "core/workspace.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::core {
namespace {

class WorkspaceOrdersTest : public ProgramFoldersTest {
 protected:
  void SetUp() override {
    ProgramFoldersTest::SetUp();
    ASSERT_TRUE(MakeFolders(DataDir(), 0700));
    ASSERT_TRUE(WriteRegistry("Edition", "full"));
  }
  void TearDown() override {
    util::logEdition = 1;
    ProgramFoldersTest::TearDown();
  }
  testing::ScriptedUi ui;
};

TEST_F(WorkspaceOrdersTest, CounterIsOnDiskBeforeTheProgramCloses) {
  auto ws = std::make_unique<Workspace>(ui, env);
  ws->blockOptions = {.startPause = std::chrono::milliseconds(0), .sync = false};
  ASSERT_TRUE(ws->FormCreate());
  store::TCompanys shop;
  shop.inUse = 1;
  shop.name = "Shop";
  shop.orderNumber = store::TNumber{0, 11, "S", "", ""};
  ws->data.companies = {shop};
  ws->users.emplace_back();
  ws->users[0].inUse = 1;
  ws->users[0].data[store::kName - 1] = "Ivan";
  ws->mailStore.Save(store::kKindUser, 0);

  ui.Answer(util::Answer::Yes);
  const int32_t order = ws->orderBook.NewOrderForClient(0, 0, -1, 45000, ui);
  ASSERT_EQ(order, 0) << (ui.shown.empty() ? "" : ui.shown.back());
  EXPECT_EQ(ws->orders[0].data[store::kOrderNumber - 1], "S12");
  EXPECT_EQ(ws->data.folderLists.orderFolders[0], std::vector<int32_t>{0});
  ASSERT_TRUE(ws->moneyLinks.orderData);  // the money list names an order's operations by the order
  EXPECT_EQ(ws->moneyLinks.orderData(order, 4).rfind(RU("Заказ S12, "), 0), 0u);

  // Read by another reader while the program still runs.
  testing::ScriptedUi other;
  HeadlessData h(other);
  HeadlessOptions o;
  o.dataFolder = DataDir();
  o.env = env;
  ASSERT_EQ(h.Open(o), "");
  ASSERT_EQ(h.data.companies.size(), 1u);
  EXPECT_EQ(h.data.companies[0].orderNumber.counter, 12);
  std::vector<store::TOrders> orders;
  store::BlockStore file(store::kKindOrder, DataDir(), store::MakeTable(orders));
  ASSERT_TRUE(file.LoadFileData());
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].data[store::kOrderNumber - 1], "S12");
  ws->FormClose({"Form1", false, {1, 2, 3, 4}});
}

}  // namespace
}  // namespace vondrel::core
