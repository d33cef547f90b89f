// The entries of the report selections that name goods and products: kind 0
// the goods in the goods display order, kind 1 the products. Interface thread.
#pragma once
#include <vector>

#include "book/goods_book.h"
#include "views/choice_list.h"

namespace vondrel::book {

constexpr int kSelectionGoods = 0;
constexpr int kSelectionProducts = 1;

// Kind 0: one entry per item of the display list (key -1, its name).
std::vector<views::SelectionSource> GoodsSources(const GoodsBook& book);
// Kind 1: one entry per product in use (key -1, its name).
std::vector<views::SelectionSource> ProductSources(const GoodsBook& book);

}  // namespace vondrel::book
