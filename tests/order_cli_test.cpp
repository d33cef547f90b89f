// "vondrel-cli order": orders created through the real program are numbered
// by the company's counter (kept in the Data file before the number is used)
// or by a real number server (tests/peers/number_server.py), stored, linked
// to their client and listed back; a number taken for an order that was
// never saved is not given again.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "book/order_book.h"
#include "core/headless.h"
#include "core/order_numbers.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/peer_process.h"
#include "testing/run_program.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "views/colour_list.h"

namespace vondrel {
namespace {

// The Data file of `folder` opened for writing (the caller saves).
std::unique_ptr<core::HeadlessData> OpenFolder(util::Ui& ui, const testing::TempDir& dir) {
  auto h = std::make_unique<core::HeadlessData>(ui);
  core::HeadlessOptions o;
  o.dataFolder = dir.file("Data");
  o.write = o.create = true;
  o.env.programFolder = dir.path();
  o.env.systemTempFolder = dir.file("tmp/");
  EXPECT_EQ(h->Open(o), "");
  return h;
}

std::vector<store::TCompanys> StoredCompanies(const testing::TempDir& dir) {
  testing::ScriptedUi ui;
  return OpenFolder(ui, dir)->data.companies;
}

// A client "Ivan" in Tver, written to the User file.
void AddClient(const std::string& data) {
  std::vector<store::TUsers> users;
  store::BlockStore file(store::kKindUser, data + "/", store::MakeTable(users));
  util::NullUi ui;
  ASSERT_TRUE(file.Open(ui));
  users.emplace_back();
  users[0].inUse = 1;
  users[0].data[store::kName - 1] = "Ivan";
  users[0].data[store::kCity - 1] = util::Utf8ToCp1251("Тверь");
  file.SaveFileData(0);
  file.Close();
}

struct Cli {
  std::string path = testing::BesideTests("vondrel-cli");
  testing::ProgramRun Run(const std::vector<std::string>& args) const { return testing::RunProgram(path, args); }
};

TEST(OrderCliTest, AddListShowWithCounterAndNumberServer) {
  Cli cli;
  if (cli.path.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  ASSERT_EQ(cli.Run({"--data", data, "goods", "add", "--name", "Disk", "--price", "1000", "--cost", "600",
                     "--stock", "5"}).out, "0\n");
  ASSERT_EQ(cli.Run({"--data", data, "goods", "add", "--name", "Box", "--price", "250"}).out, "1\n");
  AddClient(data);
  testing::PeerProcess server("number_server.py", {"1000"});
  ASSERT_GT(server.port(), 0);
  {
    testing::ScriptedUi ui;
    auto h = OpenFolder(ui, dir);
    store::TCompanys shop;
    shop.inUse = 1;
    shop.name = "Shop";
    shop.orderNumber = store::TNumber{0, 41, "A-", "", ""};
    store::TCompanys remote = shop;
    remote.name = "Remote";
    remote.orderNumber = store::TNumber{1, 0, "R", "", "http://127.0.0.1:" + std::to_string(server.port()) + "/next/%company%"};
    store::TCompanys refused = remote;
    refused.name = "Refused";
    refused.orderNumber.serverUrl = "http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/next/%company%";
    h->data.companies = {shop, remote, refused};
    h->data.colourLists = views::DefaultColourLists();  // as a first start of the program leaves them
    ASSERT_TRUE(h->Save());
  }

  testing::ProgramRun run = cli.Run({"--data", data, "order", "add", "--client", "0", "--goods", "0:2", "--goods",
                                     "1:1", "--discount", "10", "--delivery", "1:500"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "0\tA-42\n");
  EXPECT_EQ(StoredCompanies(dir)[0].orderNumber.counter, 42);

  run = cli.Run({"--data", data, "order", "add", "--client", "0", "--company", "1"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "1\tR1001\n");
  EXPECT_EQ(StoredCompanies(dir)[1].orderNumber.counter, 1001);

  run = cli.Run({"--data", data, "order", "add", "--client", "0", "--company", "2"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("Ошибка при получении номера заказа."), std::string::npos) << run.err;
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"order", "add"}, {"order", "add", "--client", "0", "--goods", "0"},
        {"order", "add", "--client", "0", "--discount", "0"}, {"order", "add", "--client", "0", "--delivery", "9:1"},
        {"order", "list", "--folder", "7"}, {"order", "drop"}}) {
    std::vector<std::string> args{"--data", data};
    args.insert(args.end(), bad.begin(), bad.end());
    EXPECT_EQ(cli.Run(args).code, 2) << bad.back();
  }
  EXPECT_EQ(cli.Run({"--data", data, "order", "add", "--client", "5"}).code, 1);
  EXPECT_EQ(cli.Run({"--data", data, "order", "add", "--client", "0", "--goods", "9:1"}).code, 1);

  // 2 x 1000 + 250 with 10 % off: 900 x 2 + 225; delivery 500 -> 450.
  run = cli.Run({"--data", data, "order", "list", "--csv"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string header =
      "index,date,state,number,goods,quantity,sum,payment_method,payment_channel,name,email,city,address,phone,"
      "waybill,delivery_cost,sent,delivery_days\n";
  ASSERT_EQ(run.out.substr(0, header.size()), header);
  EXPECT_NE(run.out.find(",Заказ,A-42,Disk - 2 шт.; Box,,2025,100%,Сбербанк,Ivan,,Тверь,,,,0,,\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(testing::CountOccurrences(run.out, "\n"), 3u);
  EXPECT_EQ(cli.Run({"--data", data, "order", "list", "--folder", "1"}).out, "");

  run = cli.Run({"--data", data, "order", "show", "0"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* part : {"number:           A-42\n", "with delivery:    2 475\n", "delivery price:   450\n",
                           "client:           0\n", "1. Disk (item 0): 2 x 900 = 1 800\n"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << run.out;
  EXPECT_EQ(cli.Run({"--data", data, "order", "show", "7"}).code, 1);

  // The client carries the latest order and both orders in its history.
  std::vector<store::TUsers> users;
  store::BlockStore file(store::kKindUser, data + "/", store::MakeTable(users));
  ASSERT_TRUE(file.LoadFileData());
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].data[store::kOrderNumber - 1], "R1001");
  ASSERT_EQ(users[0].history.size(), 2u);
  EXPECT_EQ(users[0].history[0].orderIndex, 0);
  EXPECT_EQ(users[0].history[1].text, util::Utf8ToCp1251("Заказ R1001"));
}

// A number taken from the counter reaches the Data file before it is used:
// an order that is then never saved (the program killed) leaves a gap, and
// the next start gives the next number, never the same one.
TEST(OrderCliTest, NumberOfALostOrderIsNotGivenAgain) {
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  std::string first;
  {
    testing::ScriptedUi ui;
    auto h = OpenFolder(ui, dir);
    h->data.companies.resize(1);
    h->data.companies[0].inUse = 1;
    h->data.companies[0].orderNumber.counter = 7;
    ASSERT_TRUE(h->Save());
    const book::TakeNumberFn take = core::ProgramOrderNumbers(h->data.companies, [&h] { return h->Save(); });
    const book::NumberResult r = take(0);
    ASSERT_TRUE(r.ok) << r.reason;
    first = r.number;
  }  // gone without saving anything else
  testing::ScriptedUi ui;
  auto h = OpenFolder(ui, dir);
  const book::TakeNumberFn take = core::ProgramOrderNumbers(h->data.companies, [&h] { return h->Save(); });
  EXPECT_EQ(first, "8");
  EXPECT_EQ(take(0).number, "9");
}

}  // namespace
}  // namespace vondrel
