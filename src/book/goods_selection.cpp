/*
 * Turns the goods book into selection entries. Goods follow the display list, skipping indexes Get
 * rejects. Products follow ProductsInUse. Each entry has an empty first text and key -1.
 */
#include "book/goods_selection.h"

namespace vondrel::book {

std::vector<views::SelectionSource> GoodsSources(const GoodsBook& book) {
  std::vector<views::SelectionSource> out;
  for (int32_t i : book.DisplayList())
    if (const store::TGoods* g = book.Get(i)) out.push_back({"", g->name, -1});
  return out;
}

std::vector<views::SelectionSource> ProductSources(const GoodsBook& book) {
  std::vector<views::SelectionSource> out;
  for (int32_t i : book.ProductsInUse()) out.push_back({"", book.GetProduct(i)->name, -1});
  return out;
}

}  // namespace vondrel::book
