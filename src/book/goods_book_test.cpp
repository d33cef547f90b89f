/*
 * Tests GoodsBook both in memory and through real block files in a temporary folder. The Folder
 * struct opens one block store for goods and one for products and routes each save to the store of
 * its kind, so a second Folder on the same folder reads back what was written. Other tests build a
 * bare GoodsBook over local vectors.
 */
#include "book/goods_book.h"

#include <gtest/gtest.h>

#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::book {
namespace {

using store::TGoods;

// Block store options with no start pause and no sync for the tests.
store::BlockStoreOptions Fast() {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);
  o.sync = false;
  return o;
}

TGoods Item(const std::string& name, int32_t type = 0, float price = 0) {
  TGoods g = NewGood();
  g.name = name;
  g.typeIndex = type;
  g.price = price;
  return g;
}

// The goods and products of one data folder, saved through real block files.
struct Folder {
  explicit Folder(const testing::TempDir& dir)
      : goodStore(store::kKindGood, dir.path(), store::MakeTable(goods), Fast()),
        productStore(store::kKindGood2, dir.path(), store::MakeTable(products), Fast()) {
    util::NullUi ui;
    EXPECT_TRUE(goodStore.Open(ui));
    EXPECT_TRUE(productStore.Open(ui));
    // Saves go to the store matching the kind, so goods and products land in separate files.
    book.save = [this](int kind, int32_t index) {
      (kind == store::kKindGood ? goodStore : productStore).SaveFileData(index);
    };
  }
  // The tables are declared before the stores built over them and the book last, so every
  // reference is to a live member.
  std::vector<TGoods> goods;
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types;
  store::BlockStore goodStore, productStore;
  GoodsBook book{goods, products, lists, types};
};

TEST(GoodsBookTest, CreateEditDeleteReuseSurviveReload) {
  testing::TempDir dir;
  {
    Folder f(dir);
    EXPECT_EQ(f.book.CreateGood(Item("Mouse", 0, 100)), 0);
    EXPECT_EQ(f.book.CreateGood(Item("Keyboard", 0, 300)), 1);
    EXPECT_EQ(f.book.CreateGood(Item(RU("Кабель"), 0, 50)), 2);
    TGoods edited = *f.book.Get(1);
    edited.stock = 7;
    edited.kit = "box\r\ncable";
    ASSERT_TRUE(f.book.ReplaceGood(1, edited));
    ASSERT_TRUE(f.book.DeleteGood(0));
    // A second delete of the same index fails because the slot is no longer in use.
    EXPECT_FALSE(f.book.DeleteGood(0));
    f.book.UpdateGoods();
    EXPECT_EQ(f.book.DisplayList(), (std::vector<int32_t>{1, 2}));
    // The freed slot is the next item's.
    EXPECT_EQ(f.book.CreateGood(Item("Pad", 0, 10)), 0);
    f.book.CreateProduct("Widget");
  }
  Folder again(dir);
  ASSERT_EQ(again.goods.size(), 3u);
  EXPECT_EQ(again.goods[0].name, "Pad");
  EXPECT_EQ(again.goods[1].stock, 7);
  EXPECT_EQ(again.goods[1].kit, "box\r\ncable");
  EXPECT_EQ(again.goods[2].name, RU("Кабель"));
  ASSERT_EQ(again.products.size(), 1u);
  EXPECT_EQ(again.products[0].name, "Widget");
}

TEST(GoodsBookTest, ListSortsByTypeThenNameAndHidesHiddenUntilShowAll) {
  // Record 3 is hidden, so it only appears once ShowAll is on.
  std::vector<TGoods> goods = {Item("b", 2), Item("a", -1), Item("c", 0), Item("d", 0), Item("B", 0)};
  goods[3].hidden = 1;
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types;
  GoodsBook book(goods, products, lists, types);
  book.UpdateGoods();
  // Type -1 "a" first, then type 0 with "B" before "c" in byte order, then type 2 "b".
  EXPECT_EQ(book.DisplayList(), (std::vector<int32_t>{1, 4, 2, 0}));  // a, B, c, b
  book.SetShowAll(true);
  EXPECT_EQ(book.DisplayList(), (std::vector<int32_t>{1, 4, 2, 3, 0}));
  // Hidden "d" (type 0) now sits between "c" and "b", at item 4.
  EXPECT_EQ(book.ItemOf(3), 4);
  EXPECT_EQ(book.RecordOf(5), 0);
  // Item 6 is past the five-item list.
  EXPECT_EQ(book.RecordOf(6), -1);
}

TEST(GoodsBookTest, PurchaseAveragesTheCostAndWriteOffSkipsServices) {
  struct Case {
    int32_t stock;
    float cost;
    int32_t count;
    double amount;
    int32_t stockAfter;
    float costAfter;
  };
  const Case cases[] = {
      {10, 100, 10, 3000, 20, 200},  // (10 x 100 + 3000) / 20
      {-3, 100, 2, 500, -1, 250},    // a negative stock counts as 0
      {0, 0, 3, 100, 3, 33},         // 33.33 rounds to 33
      {1, 0, 1, 5, 2, 2},            // 2.5 rounds to even
  };
  for (const Case& c : cases) {
    std::vector<TGoods> goods = {Item("x")};
    goods[0].stock = c.stock;
    goods[0].cost = c.cost;
    std::vector<store::TGoods2> products;
    GoodsLists lists;
    std::vector<store::TSC> types;
    GoodsBook book(goods, products, lists, types);
    int saves = 0;
    book.save = [&saves](int kind, int32_t) { saves += kind == store::kKindGood; };
    ASSERT_TRUE(book.AddPurchase(0, c.count, c.amount));
    EXPECT_EQ(goods[0].stock, c.stockAfter) << c.amount;
    EXPECT_FLOAT_EQ(goods[0].cost, c.costAfter) << c.amount;
    EXPECT_EQ(saves, 1);
    // A count of 0 is refused and leaves stock and cost as they were.
    EXPECT_FALSE(book.AddPurchase(0, 0, 10));
    EXPECT_TRUE(book.WriteOff(0, 5));
    // The write-off works from the stock left by the purchase.
    EXPECT_EQ(goods[0].stock, c.stockAfter - 5);
    goods[0].isService = 1;
    // Once marked a service, the item refuses the write-off and keeps its stock.
    EXPECT_FALSE(book.WriteOff(0, 5));
    EXPECT_EQ(goods[0].stock, c.stockAfter - 5);
  }
}

TEST(GoodsBookTest, ProductsAreFoundByNameIgnoringCaseAndByCode) {
  std::vector<TGoods> goods;
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types;
  GoodsBook book(goods, products, lists, types);
  const int32_t w = book.CreateProduct(RU("Виджет"));
  ASSERT_TRUE(book.SetProductCode(w, 4, "RS-1"));
  EXPECT_FALSE(book.SetProductCode(w, 2, "x"));  // sources 1 and 2 keep no code
  EXPECT_EQ(book.FindProduct(RU("ВИДЖЕТ")), w);
  EXPECT_EQ(book.FindProduct(RU("Виджет 2")), -1);
  EXPECT_EQ(book.FindProductByCode(4, "RS-1"), w);
  // The code was stored under source 4, so source 3 does not find it.
  EXPECT_EQ(book.FindProductByCode(3, "RS-1"), -1);
}

}  // namespace
}  // namespace vondrel::book
