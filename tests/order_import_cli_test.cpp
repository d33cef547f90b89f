// "vondrel-cli order import": a RegNow export file imported through the real
// program makes its orders, clients, product, affiliate and offer on disk;
// the same file again stores nothing new; a file of unknown columns fails.
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

// Loads every record of one kind from the data folder and counts those with inUse equal to 1;
// other records are not counted.
template <class R>
int InUse(const std::string& data, int kind) {
  std::vector<R> read;
  store::BlockStore file(kind, data + "/", store::MakeTable(read));
  file.LoadFileData();
  int n = 0;
  for (const R& r : read) n += r.inUse == 1;
  return n;
}

TEST(OrderImportCliTest, ExportFileImportsOnce) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  // mkdir must create the folder new; any existing folder makes the call fail and stops the test.
  ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
  // The export uses pipe separators and CRLF line ends: two orders for the same item X-1 from
  // affiliate af-3, and only the first names an offer.
  testing::WriteAll(dir.file("sales.txt"),
                    "orderid|date|status|fname|lname|email|item|total|affiliateid|offer_id\r\n"
                    "N-1|03/01/2008|C|eva|stone|eva@buyer.example|X-1|29.95|af-3|promo\r\n"
                    "N-2|03/02/2008|C|tom|hill|tom@buyer.example|X-1|29.95|af-3|\r\n");
  // These columns match no known export, which makes the import fail further down.
  testing::WriteAll(dir.file("other.txt"), "id|when|who\r\n1|today|me\r\n");

  testing::ProgramRun run = testing::RunProgram(cli, {"--data", data, "order", "import", dir.file("sales.txt")});
  ASSERT_EQ(run.code, 0) << run.err;
  // The output gives the file, the detected format RegNow and two counts; the second import reads
  // the same 2 rows, but its last count drops from 2 to 0.
  EXPECT_EQ(run.out, dir.file("sales.txt") + "\tRegNow\t2\t2\n");
  run = testing::RunProgram(cli, {"--data", data, "order", "import", dir.file("sales.txt")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, dir.file("sales.txt") + "\tRegNow\t2\t0\n");
  // Even after two imports there are two orders, two clients, one product, one affiliate and one
  // offer; offers are read with the TAffiliates record type.
  EXPECT_EQ(InUse<store::TOrders>(data, store::kKindOrder), 2);
  EXPECT_EQ(InUse<store::TUsers>(data, store::kKindUser), 2);
  EXPECT_EQ(InUse<store::TGoods2>(data, store::kKindGood2), 1);
  EXPECT_EQ(InUse<store::TAffiliates>(data, store::kKindAffiliate), 1);
  EXPECT_EQ(InUse<store::TAffiliates>(data, store::kKindOffer), 1);

  run = testing::RunProgram(cli, {"--data", data, "order", "import", dir.file("other.txt")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("unknown data format"), std::string::npos) << run.err;
  // Leaving out the file name is a malformed command line and gives code 2.
  EXPECT_EQ(testing::RunProgram(cli, {"--data", data, "order", "import"}).code, 2);
  // The failed import of other.txt added no orders.
  EXPECT_EQ(InUse<store::TOrders>(data, store::kKindOrder), 2);
}

}  // namespace
}  // namespace vondrel
