// "vondrel-cli goods": items added through the real program land in the data
// folder's Good file, reuse nothing while all are in use, and list back in
// the goods-list order, as text and as CSV.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel {
namespace {

TEST(GoodsCliTest, AddPrintsTheIndexAndListShowsTheGoodsInListOrder) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  const Case cases[] = {
      {{"--data", data, "goods", "list"}, 1, ""},  // no data folder yet
      {{"--data", data, "goods", "add", "--name", "Мышь, белая", "--price", "1000", "--cost", "600", "--stock", "3"},
       0, "0\n"},
      {{"--data", data, "goods", "add", "--name", "Cable", "--price", "99.5"}, 0, "1\n"},
      {{"--data", data, "goods", "add", "--name", "Bad", "--price", "1x"}, 2, ""},
      {{"--data", data, "goods", "add", "--price", "1"}, 2, ""},
      {{"--data", data, "goods", "add", "--name", "No price"}, 2, ""},
      {{"--data", data, "goods", "add", "--name", "N", "--price", "1", "--stock", "2.5"}, 2, ""},
      {{"--data", data, "goods", "remove"}, 2, ""},
      {{"--data", data, "goods", "list"}, 0, "1\tCable\t\t100\t\t87\t\n0\tМышь, белая\t3\t1 000\t600\t275\t\n"},
      {{"--data", data, "goods", "list", "--csv"},
       0,
       "index,name,type,stock,price,cost,weight,hidden,service\n"
       "1,Cable,,0,99.5,0,0,0,0\n"
       "0,\"Мышь, белая\",,3,1000,600,0,0,0\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    const testing::ProgramRun run = testing::RunProgram(cli, c.args);
    EXPECT_EQ(run.code, c.code) << line << run.err;
    if (c.code == 0) {
      EXPECT_EQ(run.out, c.out) << line;
    }
  }
  // The program's own reader finds what the command wrote.
  std::vector<store::TGoods> goods;
  store::BlockStore file(store::kKindGood, data + "/", store::MakeTable(goods));
  ASSERT_TRUE(file.LoadFileData());
  ASSERT_EQ(goods.size(), 2u);
  EXPECT_EQ(goods[0].name, util::Utf8ToCp1251("Мышь, белая"));
  EXPECT_EQ(goods[0].stock, 3);
  EXPECT_FLOAT_EQ(goods[1].price, 99.5f);
  EXPECT_EQ(goods[1].typeIndex, 0);
}

}  // namespace
}  // namespace vondrel
