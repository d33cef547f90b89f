/*
 * Tests for PriceWindowModel and GeneratePriceFiles. The first test drives every window command in
 * one sequence on a fresh book with two goods, so each check depends on the state the previous
 * steps left, and a scripted Ui answers the delete prompts. The second test writes a page through
 * GeneratePriceFiles from template files in a temporary data folder.
 */
#include "price/price_window_model.h"

#include <gtest/gtest.h>

#include "price/price_files.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::price {
namespace {

std::vector<std::string> Names(const PriceWindowModel& m, PriceGrid grid) {
  std::vector<std::string> names;
  for (int i = 0; i < m.RowCount(grid); ++i) names.push_back(m.Cells(grid, i).name);
  return names;
}

// Disk's 1000.5 tests rounding in the price cell; Pad's second price of 35 is what the option grid
// shows.
std::vector<store::TGoods> Goods() {
  std::vector<store::TGoods> goods(2);
  goods[0].inUse = goods[1].inUse = 1;
  goods[0].name = "Disk";
  goods[0].price = 1000.5f;
  goods[1].name = "Pad";
  goods[1].price = 40;
  goods[1].secondPrice = 35;
  return goods;
}

TEST(PriceWindowModelTest, ListsRowsAndCells) {
  const std::vector<store::TGoods> goods = Goods();
  store::TPriceBook book;
  PriceWindowModel m(book, goods);
  // Open on an empty book makes only the page list, so no option list is chosen.
  m.Open();
  EXPECT_EQ(book.lists.size(), 1u);
  EXPECT_EQ(m.chosenList(), -1);
  m.AddText(kOptionGrid, "ignored");  // no option list chosen: nothing
  EXPECT_FALSE(m.changed);

  m.AddText(kPageGrid, "Section");
  m.AddGood(kPageGrid, 0, true);
  m.AddGood(kPageGrid, 7, false);  // no such item
  ASSERT_EQ(m.RowCount(kPageGrid), 2);
  EXPECT_EQ(book.lists[0].rows[1].kit, 1);
  EXPECT_EQ(book.lists[0].rows[1].code, "%good%");
  EXPECT_EQ(book.lists[0].rows[1].description, "Disk");
  PriceCells c = m.Cells(kPageGrid, 1);
  EXPECT_EQ(c.number, "2");
  EXPECT_EQ(c.price, "1000");  // halves to even
  EXPECT_FALSE(c.bold);
  c = m.Cells(kPageGrid, 0);
  EXPECT_EQ(c.price, "");
  EXPECT_TRUE(c.bold);
  m.ToggleEnabled(kPageGrid, 0);
  EXPECT_TRUE(m.Cells(kPageGrid, 0).grey);
  m.SelectRow(kPageGrid, 1);
  m.SetDescription("About <Disk>");
  m.SetCode("%good%<line>%Colors%");
  EXPECT_EQ(book.lists[0].rows[1].description, "About <Disk>");
  EXPECT_EQ(book.lists[0].rows[1].code, "%good%<line>%Colors%");
  m.SelectRow(kPageGrid, 5);
  EXPECT_EQ(m.currentRow(kPageGrid), -1);

  EXPECT_FALSE(m.CreateList(""));
  EXPECT_TRUE(m.CreateList("Colors"));
  EXPECT_FALSE(m.CreateList("Colors"));
  // Each created list becomes the chosen one, so "Sizes" is list 2.
  EXPECT_TRUE(m.CreateList("Sizes"));
  EXPECT_EQ(m.chosenList(), 2);
  EXPECT_EQ(m.OptionListNames(), (std::vector<std::string>{"Colors", "Sizes"}));
  m.ChooseList(1);
  m.AddGood(kOptionGrid, 1, true);
  m.AddText(kOptionGrid, RU("нет"));
  m.AddText(kOptionGrid, "red");
  EXPECT_EQ(book.lists[1].rows[0].kit, 0);  // kits belong to the page list
  c = m.Cells(kOptionGrid, 0);
  EXPECT_TRUE(c.goods);
  EXPECT_EQ(c.price, "35");  // the second price
  m.ToggleAddName(0);
  EXPECT_TRUE(m.Cells(kOptionGrid, 0).addName);
  // The rows start as [Pad, нет, red]. Moving 0 to 2 gives [нет, red, Pad]; moving 2 to 1 then
  // gives [нет, Pad, red] with row 1 current.
  m.MoveRow(kOptionGrid, 0, 2);
  EXPECT_EQ(Names(m, kOptionGrid), (std::vector<std::string>{RU("нет"), "red", "Pad"}));
  m.MoveRow(kOptionGrid, 2, 1);
  EXPECT_EQ(Names(m, kOptionGrid), (std::vector<std::string>{RU("нет"), "Pad", "red"}));
  EXPECT_EQ(m.currentRow(kOptionGrid), 1);
  m.MakeTextRow(1);
  EXPECT_FALSE(m.Cells(kOptionGrid, 1).goods);
  EXPECT_EQ(m.Cells(kOptionGrid, 1).name, "Pad");

  vondrel::testing::ScriptedUi ui;
  // The prompt is recorded even when the answer is No, so shown holds it twice.
  EXPECT_FALSE(m.DeleteRow(kOptionGrid, ui));  // answered No
  ui.Answer(util::Answer::Yes);
  EXPECT_TRUE(m.DeleteRow(kOptionGrid, ui));
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"YN: " + RU("Удалить Pad ?"), "YN: " + RU("Удалить Pad ?")}));
  EXPECT_EQ(m.currentRow(kOptionGrid), -1);
  EXPECT_FALSE(m.DeleteRow(kOptionGrid, ui));  // none current
  ui.Answer(util::Answer::Yes);
  // List 1, Colors, is chosen, so Colors is removed and Sizes moves down to index 1.
  EXPECT_TRUE(m.DeleteList(ui));
  EXPECT_EQ(m.OptionListNames(), std::vector<std::string>{"Sizes"});
  EXPECT_EQ(m.chosenList(), 1);
  EXPECT_TRUE(m.changed);
}

TEST(PriceFilesTest, PagesWrittenFromTheDataFolderPaths) {
  vondrel::testing::TempDir dir;
  vondrel::testing::WriteAll(dir.file("page.html"), "<ul>%GoodMain%</ul>");
  vondrel::testing::WriteAll(dir.file("goods.txt"), "%GoodMain%<li>%data%</li>%/%");
  vondrel::testing::WriteAll(dir.file("objects.txt"), "%line%%data%%/%");
  std::vector<store::TGoods> goods;
  store::TPriceBook book;
  book.lists.resize(1);
  book.lists[0].rows.push_back(store::TStringPrice{-1, 0, 1, 0, 0, 0, "A&B", "A&B", "%good%"});
  // The template and object-block paths are relative and are found in the data folder; the
  // goods-block path is absolute.
  book.templatePath = "page.html";
  book.goodsBlocksPath = dir.file("goods.txt");
  book.objectBlocksPath = "objects.txt";
  PriceRun run = GeneratePriceFiles(book, goods, dir.path());
  EXPECT_FALSE(run.ok);  // no output path
  // A relative output path in a folder that does not exist fails, and the error names that path.
  book.outputPath = "out/price.html";
  run = GeneratePriceFiles(book, goods, dir.path());
  EXPECT_FALSE(run.ok);  // its folder is missing
  EXPECT_NE(run.error.find("out/"), std::string::npos) << run.error;
  // An explicit output file overrides outputPath and is reported in run.output.
  run = GeneratePriceFiles(book, goods, dir.path(), dir.file("p.html"));
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.output, dir.file("p.html"));
  EXPECT_EQ(vondrel::testing::ReadAll(dir.file("p.html")), "<ul><li>A&amp;B</li></ul>");
}

}  // namespace
}  // namespace vondrel::price
