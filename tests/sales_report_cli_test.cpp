// "vondrel-cli sales-report": the done orders and money operations of a data
// folder, written through their real files, reported as CSV with the report
// command's columns and the profit last.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "book/order_book.h"
#include "money/money_book.h"
#include "store/block_store.h"
#include "store/file_io.h"
#include "store/kinds.h"
#include "store/whole_file.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/ui.h"

namespace vondrel {
namespace {

// A done order holding one line named Disk whose quantity and total match the order's. created is
// a date whose fraction gives the time of day.
store::TOrders Done(double created, uint8_t source, float total, int32_t qty, float profit) {
  store::TOrders o;
  o.inUse = 1;
  o.created = created;
  o.orderFolder = book::kDoneOrders;
  o.source = source;
  o.quantity = qty;
  o.total = total;
  o.profit = profit;
  store::TOrderGood line;
  line.quantity = qty;
  line.lineTotal = total;
  line.name = "Disk";
  o.lines.push_back(line);
  return o;
}

// Writes three orders and two money records through the real file code, then checks the CSV of two
// sales-report kinds.
TEST(SalesReportCliTest, CsvOfTheDoneOrdersAndTheMoneyBook) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data/");
  ASSERT_EQ(::system(("mkdir -p " + data).c_str()), 0);
  {
    std::vector<store::TOrders> orders = {Done(util::EncodeDate(2026, 1, 10) + 0.7, book::kRegNow, 300, 3, 100),
                                          Done(util::EncodeDate(2026, 1, 31) + 0.9, book::kRegSoft, 50, 1, 20),
                                          Done(util::EncodeDate(2026, 3, 5), book::kRegNow, 400, 4, 150)};
    // The March order is outside the January range and is also moved out of the done orders.
    orders[2].orderFolder = book::kCancelledOrders;
    store::BlockStore file(store::kKindOrder, data, store::MakeTable(orders));
    util::NullUi ui;
    ASSERT_TRUE(file.Open(ui));
    // Each of the three records is saved by index before the file is closed.
    for (int32_t i = 0; i < 3; ++i) file.SaveFileData(i);
    file.Close();
    std::vector<store::TMoneys> moneys(2);
    moneys[0].inUse = moneys[1].inUse = 1;
    moneys[0].date = util::EncodeDate(2026, 2, 1);
    moneys[0].type = money::kIncome;
    moneys[0].amount = 1000;
    moneys[1].date = util::EncodeDate(2026, 2, 9);
    moneys[1].type = money::kExpense;
    moneys[1].amount = 250;
    store::WholeTables t;
    t.moneys = &moneys;
    std::string bytes;
    ASSERT_TRUE(store::EncodeWholeFile(store::kKindMoney, t, bytes));
    // The money records are encoded as one whole file and written with mode 0644.
    ASSERT_TRUE(store::WriteWholeFile(data + "Money.dat", bytes, 0644).ok());
  }
  // Only the January orders count: 3+1=4 items, 300+50=350 amount, 100+20=120 profit. Shares are
  // 3/4=75, 300/350 about 86 and 50/350 about 14, as whole numbers.
  const testing::ProgramRun regs = testing::RunProgram(
      cli, {"--data", data, "sales-report", "registrators", "--from", "2026-01-01", "--to", "2026-01-31", "--period",
            "year", "--csv"});
  EXPECT_EQ(regs.code, 0) << regs.err;
  EXPECT_EQ(regs.out,
            "kind,label,count,amount,count_share,amount_share,period,profit\n"
            "period,2026     (2),4,350,,,2026-01-01,120\n"
            "row,RegNow,3,300,75,86,,100\n"
            "row,RegSoft,1,50,25,14,,20\n");
  const testing::ProgramRun money =
      testing::RunProgram(cli, {"--data", data, "sales-report", "money", "--all", "--period", "month", "--csv"});
  EXPECT_EQ(money.code, 0) << money.err;
  // The row counts the 2 operations, and 750 is the income of 1000 less the expense of 250.
  EXPECT_NE(money.out.find("\nrow,money,2,750,"), std::string::npos) << money.out;
  // An unknown kind is a usage error with code 2.
  EXPECT_EQ(testing::RunProgram(cli, {"--data", data, "sales-report", "weather"}).code, 2);
}

}  // namespace
}  // namespace vondrel
