/*
 * Checks the cell texts of one item over a table of cases. Also checks the order of items and type
 * headings on a produced page, and RowsFor's counts on that same list.
 */
#include "book/goods_producer.h"

#include <gtest/gtest.h>

#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

TEST(GoodsProducerTest, CellTexts) {
  // A point separator makes the weight read "1.50".
  util::ScopedDecimalSeparator point('.');
  struct Case {
    float price, cost, weight;
    int32_t stock;
    bool service;
    GoodsCells cells;
  };
  const Case cases[] = {
      {1000, 600, 0, 3, false, {"3", "1 000", "600", "275", ""}},  // 274.76 before rounding
      {0, 0, 1.5f, 0, true, {"", "", "", "", ""}},                 // a service shows no weight
      {0, 0, 1.5f, -2, false, {"-2", "", "", "", "1.50"}},
      {100, 200, 0.25f, 0, false, {"", "100", "200", "-113", "0.25"}},
  };
  for (const Case& c : cases) {
    store::TGoods g = NewGood();
    g.price = c.price;
    g.cost = c.cost;
    g.weight = c.weight;
    g.stock = c.stock;
    g.isService = c.service;
    const GoodsCells got = GoodsCellTexts(g);
    EXPECT_EQ(got.stock, c.cells.stock);
    EXPECT_EQ(got.price, c.cells.price);
    EXPECT_EQ(got.cost, c.cells.cost);
    EXPECT_EQ(got.profit, c.cells.profit) << c.price;
    EXPECT_EQ(got.weight, c.cells.weight);
  }
}

TEST(GoodsProducerTest, TypeHeadingsBeforeEachNewValidType) {
  auto item = [](const char* name, int32_t type) {
    store::TGoods g = NewGood();
    g.name = name;
    g.typeIndex = type;
    return g;
  };
  // Types 2, -1 and 0 named b, a, c; type 5 names no entry and 1 a free slot.
  std::vector<store::TGoods> goods = {item("b", 2), item("a", -1), item("c", 0), item("d", 5), item("e", 1)};
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types = {{"Zero", 0x0000FF}, {"", 0}, {"Two", 0x00FF00}};
  // Type 1 has an empty name and type 5 is out of range; neither gets a heading in the expected
  // page.
  GoodsBook book(goods, products, lists, types);
  book.UpdateGoods();
  GoodsProducer producer(book);
  views::TViewMode view;
  view.itemCount = producer.ItemCount(views::kModeGoods, 0);
  views::ViewPage page;
  // A capacity of 20 holds all seven rows, so nothing is cut off.
  page.capacity = 20;
  producer.Produce(views::kModeGoods, view, page);
  std::vector<std::string> shown;
  for (int i = 0; i < page.used; ++i) {
    const views::TDataS& r = page.rows[static_cast<size_t>(i)];
    // Heading rows get a "#" prefix so they can be told apart in one list.
    shown.push_back((r.rowKind == views::kRowGroupHeading ? "#" : "") + r.cells[0].text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "#Zero", "c", "e", "#Two", "b", "d"}));
  // Row 1 is the Zero heading, in Zero's colour.
  EXPECT_EQ(page.rows[1].cells[0].textColour, 0x0000FF);
  EXPECT_EQ(producer.RowsFor(0, 5), 7);
  // Items 4 and 5 are b, with the Two heading, and d: 2 + 1 = 3 rows.
  EXPECT_EQ(producer.RowsFor(3, 5), 3);
}

}  // namespace
}  // namespace vondrel::book
