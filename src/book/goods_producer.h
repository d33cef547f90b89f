// The producer of view mode 6, the goods list (CreateDataSGoods): one row per
// item of the display list, and before each item whose type is a valid entry
// of the goods types and differs from the previous row's, a heading row with
// the type's name in its colour. Interface thread.
#pragma once
#include <cstdint>
#include <string>

#include "book/goods_book.h"
#include "views/view_producer.h"

namespace vondrel::book {

// The cell texts of one item: stock, price and cost without decimals, each
// empty when 0; the profit likewise; the weight with two decimals, empty
// when 0 and for a service.
struct GoodsCells {
  std::string stock, price, cost, profit, weight;
};
GoodsCells GoodsCellTexts(const store::TGoods& g);

class GoodsProducer : public views::ViewProducer {
 public:
  explicit GoodsProducer(GoodsBook& book) : book_(book) {}

  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

  // The page rows that items first + 1 .. last take, type headings included.
  int RowsFor(int32_t first, int32_t last) const;

 private:
  // The type heading shown before `item`, nullptr for none.
  const store::TSC* HeadingBefore(int32_t item) const;

  GoodsBook& book_;
};

}  // namespace vondrel::book
