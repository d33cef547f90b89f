#include "book/sales_report_input.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"

namespace vondrel::book {
namespace {

store::TReportSlotItem Ticks(std::initializer_list<int> flags) {
  store::TReportSlotItem r;
  for (int f : flags) r.entries.push_back({static_cast<uint8_t>(f), -1});
  return r;
}

// The ticks of a selection record follow its kind's list order; the filter
// holds what the records store: goods by the display order (sorted by
// name), order sources from 1, categories with "no category" first.
TEST(SalesReportInput, TicksBecomeTheKeysTheRecordsStore) {
  std::vector<store::TGoods> goods(3);
  const char* names[] = {"Zeta", "Alpha", "Mid"};
  for (int i = 0; i < 3; ++i) {
    goods[static_cast<size_t>(i)] = NewGood();
    goods[static_cast<size_t>(i)].inUse = 1;
    goods[static_cast<size_t>(i)].name = names[i];
  }
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types;
  GoodsBook book(goods, products, lists, types);
  book.UpdateGoods();
  views::ColourList categories = {{"Rent", 0}, {"", 0}, {"Ads", 0}};

  SalesTables t;
  t.goods = &book;
  t.categories = &categories;
  store::TReportSlot slot;
  slot.selections[kKeyGoods] = Ticks({1, 0, 0});            // "Alpha" first in the list
  slot.selections[kKeySources] = Ticks({0, 0, 1, 1});       // RegNow, RegSoft
  slot.selections[kKeyCategories] = Ticks({1, 0, 1});       // none, "Ads"
  slot.selections[kKeyCountries] = Ticks({1, 1, 1});        // all ticked
  const SalesInput in = SalesReportInput(t, &slot);

  EXPECT_EQ(in.filters[kKeyGoods].keys, std::vector<int32_t>{1});
  EXPECT_EQ(in.filters[kKeyGoods].single, 1);
  EXPECT_EQ(in.filters[kKeySources].keys, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(in.filters[kKeySources].single, -2);
  EXPECT_EQ(in.filters[kKeyCategories].keys, (std::vector<int32_t>{-1, 2}));
  EXPECT_TRUE(in.filters[kKeyCountries].all);
  EXPECT_TRUE(in.filters[kKeyOffers].all);  // no record: every key
  EXPECT_EQ(in.name(kKeyGoods, 1), "Alpha");
  EXPECT_EQ(in.name(kKeySources, 4), "RegSoft");
  EXPECT_EQ(in.name(kKeyCategories, -1), RU("Тип не указан"));
  EXPECT_EQ(in.name(kKeyCategories, 2), "Ads");
  EXPECT_EQ(in.name(kKeyAffiliates, 0), "");  // no table: the row is left out
}

}  // namespace
}  // namespace vondrel::book
