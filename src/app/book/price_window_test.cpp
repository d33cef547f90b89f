// The price-list window: its buttons, grids and "Создать прайс" on files.
#include "app/book/price_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/common/qt_test_application.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::app {
namespace {

// Clicks the centre of a cell on the viewport, which is where TUPrice's event filter listens.
void Click(QTableWidget* t, int row, int column) {
  const QRect cell = t->visualRect(t->model()->index(row, column));
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
}

TEST(PriceWindowGuiTest, RowsListsAndGeneration) {
  util::ScopedLanguage russian{0};
  testing::TempDir dir;
  testing::WriteAll(dir.file("page.html"), "<ul>%GoodMain%</ul>");
  testing::WriteAll(dir.file("goods.txt"), "%GoodMain%<li>%data%</li>%/%");
  testing::WriteAll(dir.file("objects.txt"), "%select%<select name=\"%nameselect%\">%data%</select>%/%%line%%data%%/%");
  // The goods record's priceImage names this file inside the data folder.
  testing::WriteAll(dir.file("p.png"), std::string("GIF89a\x02\x00\x03\x00", 10));
  store::ProgramData data;
  std::vector<store::TGoods> goods(1);
  goods[0].inUse = 1;
  goods[0].name = "Disk";
  goods[0].price = 300;
  goods[0].parsingName = "D";
  goods[0].priceImage = "p.png";
  std::vector<store::TGoods2> products;
  book::GoodsLists lists;
  std::vector<store::TSC> types;
  book::GoodsBook goodsBook{goods, products, lists, types};
  vondrel::testing::ScriptedUi ui;
  store::TPriceBook prices;
  prices.templatePath = "page.html";
  prices.goodsBlocksPath = "goods.txt";
  prices.objectBlocksPath = "objects.txt";

  // The page rows end up in prices.lists[0] and the option list created below in prices.lists[1],
  // as the later checks read them.
  TUPrice w(prices, goodsBook, data, ui, dir.path());
  // Stubs replace the heading question and the goods picker, so the buttons run without dialogs;
  // the picker always returns goods 0 without a kit.
  w.askHeading = [](std::string& h) { return h = "Disks & more", true; };
  w.pickGoods = [](bool& kit) { return kit = false, 0; };
  std::string opened;
  w.openFile = [&](const std::string& path) { opened = path; };
  w.findChild<QPushButton*>("AddPageText")->click();
  w.findChild<QPushButton*>("AddPageGood")->click();
  auto* page = w.findChild<QTableWidget*>("PageGrid");
  ASSERT_EQ(page->rowCount(), 2);
  EXPECT_EQ(page->item(0, 1)->text().toStdString(), "Disks & more");
  EXPECT_TRUE(page->item(0, 1)->font().bold());
  EXPECT_EQ(page->item(1, 2)->text().toStdString(), "300");
  EXPECT_EQ(page->item(1, 1)->background().color(), QColor(230, 230, 255));  // the current row
  auto* code = w.findChild<QPlainTextEdit*>("Code");
  code->setPlainText("%good%<line>%Colors%");
  // Editing the code box writes through the model into the page list's second row at once.
  EXPECT_EQ(prices.lists[0].rows[1].code, "%good%<line>%Colors%");

  auto* combo = w.findChild<QComboBox*>("OptionLists");
  combo->setEditText("Colors");
  w.findChild<QPushButton*>("CreateList")->click();
  EXPECT_EQ(combo->count(), 1);
  w.findChild<QPushButton*>("AddOptionGood")->click();
  auto* options = w.findChild<QTableWidget*>("OptionGrid");
  ASSERT_EQ(options->rowCount(), 1);
  EXPECT_EQ(options->item(0, 1)->text().toStdString(), "G");
  // The press goes through eventFilter, which toggles addName for that row.
  Click(options, 0, 2);  // "Add"
  EXPECT_EQ(prices.lists[1].rows[0].addName, 1);
  // The check column toggles the heading row to disabled, and UpdateGrid then greys it.
  Click(page, 0, 3);  // the check column
  EXPECT_EQ(prices.lists[0].rows[0].enabled, 0);
  EXPECT_EQ(page->item(0, 1)->foreground().color(), QColor(120, 120, 120));

  // Generation fails without an output path, and the error reaches ScriptedUi as a single message.
  EXPECT_FALSE(w.Button1Click());  // no output path yet
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "ERROR: " + RU("Не задан файл создаваемого прайса."));
  w.findChild<QLineEdit*>("OutputPath")->setText("out.html");
  EXPECT_EQ(prices.outputPath, "out.html");
  ASSERT_TRUE(w.Button1Click()) << ui.shown.back();
  // openFile receives the output path resolved inside the data folder.
  EXPECT_EQ(opened, dir.file("out.html"));
  // The disabled heading row does not appear; the Disk row carries the Colors option list as a
  // select.
  EXPECT_EQ(testing::ReadAll(dir.file("out.html")),
            "<ul><li>Disk<select name=\"Colors\"><option value=\"300=0=D=Disk=\">Disk (300 " + RU("руб.)") +
                "</option>\r</select></li></ul>");
  EXPECT_TRUE(w.model().changed);
}

}  // namespace
}  // namespace vondrel::app
