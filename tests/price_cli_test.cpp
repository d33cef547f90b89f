// "vondrel-cli price generate": the real program reads the Price and Good
// files and the seller's template files and writes the price page, which
// Python's own HTML parser reads back (tests/tools/read_price_form.py).
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "store/block_store.h"
#include "store/kinds.h"
#include "store/whole_file.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel {
namespace {

// Builds the smallest image bytes the generator reads. These are the fixed leading bytes, the IHDR
// chunk header, then width and height as four big-endian bytes each, then five zero bytes. Png(40,
// 30) puts 0 0 0 40 and 0 0 0 30 there, which the read-back reports as img mouse.png 40 30.
std::string Png(int w, int h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (int v : {w, h})
    for (int shift : {24, 16, 8, 0}) b += static_cast<char>((v >> shift) & 0xFF);
  return b + std::string(5, '\0');
}

// Writes the Good and Price files through the store classes and runs the generator. The Python
// checker then prints each element it finds, one per line.
TEST(PriceCliTest, GeneratedPageReadBackByAnHtmlParser) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "needs /usr/bin/python3";
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data/");
  // Creates the template folder inside Data and the output folder. The stored output folder site/
  // is left missing for the last check.
  ASSERT_EQ(system(("mkdir -p " + data + "tpl " + dir.file("out")).c_str()), 0);
  // The page's charset is windows-1251, which matches the CP1251 names stored below.
  testing::WriteAll(data + "tpl/page.html",
                    "<html><head><meta charset=\"windows-1251\"></head><body><form method=\"post\">%GoodMain%</form>"
                    "</body></html>");
  testing::WriteAll(data + "tpl/goods.txt",
                    "%GoodMain%<div>%data%<img src=\"%imageS%\" width=\"%imageSW%\" height=\"%imageSH%\">"
                    "<p>%gooddata%</p></div>%/%");
  // Blocks run from %name% to %/%. The expected read-back shows the h2, select and goods blocks in
  // use.
  testing::WriteAll(data + "tpl/objects.txt",
                    "%select%<select name=\"%nameselect%\">%data%</select>%/%%line%<div>%data%</div>%/%"
                    "%lineHead%<h2>%data%</h2>%/%%exit%");
  testing::WriteAll(data + "mouse.png", Png(40, 30));

  std::vector<store::TGoods> goods(1);
  goods[0].inUse = 1;
  // Names are stored in CP1251. The checker prints them back as UTF-8, as the expected text shows.
  goods[0].name = util::Utf8ToCp1251("Мышь");
  goods[0].price = 100;
  goods[0].weight = 1.5f;
  goods[0].parsingName = "Mouse";
  goods[0].priceImage = "mouse.png";
  {
    // The Good record is saved and the file closed inside this block, before the program reads it.
    store::BlockStore file(store::kKindGood, data, store::MakeTable(goods));
    util::NullUi ui;
    ASSERT_TRUE(file.Open(ui));
    file.SaveFileData(0);
    file.Close();
  }
  store::TPriceBook prices;
  prices.lists.resize(2);
  // By the expected read-back, the first row gives the h2 and the %Opt% row gives the select named
  // Opt. The two rows of list 1 become its options, and the good's row carries price 100, weight
  // 1.5 and parsing name Mouse.
  prices.lists[0].rows = {store::TStringPrice{-1, 0, 1, 0, 0, 0, "Mice & pads", "Mice & pads", "%good%"},
                          store::TStringPrice{0, 0, 1, 0, 0, 0, "M", util::Utf8ToCp1251("Мышь <Pro>"), "%Opt%"}};
  prices.lists[1].name = "Opt";
  prices.lists[1].rows = {store::TStringPrice{0, 0, 1, 0, 0, 0, "M", "", ""},
                          store::TStringPrice{-1, 0, 1, 0, 0, 0, util::Utf8ToCp1251("нет"), "", ""}};
  prices.templatePath = "tpl/page.html";
  prices.goodsBlocksPath = "tpl/goods.txt";
  // This is the only absolute path. The others resolve inside the data folder, and that includes
  // the output path, whose site/ folder does not exist.
  prices.objectBlocksPath = data + "tpl/objects.txt";
  prices.outputPath = "site/price.html";
  {
    util::NullUi ui;
    store::WholeTables tables;
    tables.prices = &prices;
    store::WholeFileStore files(data, ui, tables);
    ASSERT_TRUE(files.SaveFileData2(store::kKindPrice));
  }

  const testing::ProgramRun run = testing::RunProgram(cli, {"--data", data, "price", "generate", "--out", dir.file("out")});
  ASSERT_EQ(run.code, 0) << run.err;
  // On success the program prints the path of the written page and a newline.
  EXPECT_EQ(run.out, dir.file("out/price.html") + "\n");
  const testing::ProgramRun read = testing::RunProgram(
      "/usr/bin/python3", {std::string(VONDREL_SOURCE_DIR) + "/tests/tools/read_price_form.py", dir.file("out/price.html")});
  ASSERT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out,
            "h2 Mice & pads\n"
            "select Opt\n"
            "option 100=1.5=Mouse== | M (100 руб.)\n"
            "option 0=0=нет== | нет\n"
            "img mouse.png 40 30\n"
            "p Мышь <Pro>\n");

  // Without --out the stored output path, whose folder is missing here.
  const testing::ProgramRun missing = testing::RunProgram(cli, {"--data", data, "price", "generate"});
  // The failed write exits with code 1 and names the stored output path.
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("site/price.html"), std::string::npos) << missing.err;
  // An unknown subcommand is a usage error with code 2, unlike the runtime failure above.
  EXPECT_EQ(testing::RunProgram(cli, {"--data", data, "price", "make"}).code, 2);
}

}  // namespace
}  // namespace vondrel
