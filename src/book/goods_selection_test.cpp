/*
 * Checks that goods entries follow the display order without a freed item or a hidden one. Also
 * checks that product entries skip a freed product.
 */
#include "book/goods_selection.h"

#include <gtest/gtest.h>

namespace vondrel::book {
namespace {

TEST(GoodsSelectionTest, GoodsFollowTheDisplayOrderAndProductsTheTable) {
  std::vector<store::TGoods> goods(4);
  const char* names[] = {"b", "a", "gone", "hidden"};
  for (size_t i = 0; i < goods.size(); ++i) {
    goods[i] = NewGood();
    goods[i].name = names[i];
  }
  goods[2].inUse = 0;
  goods[3].hidden = 1;
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types;
  GoodsBook book(goods, products, lists, types);
  book.CreateProduct("P1");
  book.CreateProduct("P2");
  // The product is freed in the table after creation, so only P2 is left in use.
  products[0].inUse = 0;
  book.UpdateGoods();
  std::vector<std::string> shown;
  for (const views::SelectionSource& s : GoodsSources(book)) shown.push_back(s.name);
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
  const std::vector<views::SelectionSource> p = ProductSources(book);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].name, "P2");
  EXPECT_EQ(p[0].key, -1);
}

}  // namespace
}  // namespace vondrel::book
