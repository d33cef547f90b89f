/*
 * Builds the page rows of the goods list. Each item gets one row with its cell texts. A heading
 * row comes before an item whose type has an entry and differs from the previous item's type.
 * `HeadingBefore` makes that decision from the book's display order. `Produce` fills rows from the
 * scroll top until the page refuses one. `RowsFor` counts rows by the same rule, so a caller can
 * scroll with headings counted.
 */
#include "book/goods_producer.h"

#include "util/format.h"

namespace vondrel::book {
namespace {

// Columns of mode 6.
enum Column : int { kColName = 0, kColStock, kColPrice, kColCost, kColProfit, kColWeight, kColNotes };

}  // namespace

GoodsCells GoodsCellTexts(const store::TGoods& g) {
  GoodsCells c;
  c.stock = util::FloatToStr2S(0, g.stock);
  // These numbers are shown with no decimals and keep their group spaces; 1000 shows as "1 000".
  c.price = util::FloatToStr2S(0, g.price);
  c.cost = util::FloatToStr2S(0, g.cost);
  c.profit = util::FloatToStr2S(0, GoodsProfit(g));
  // A service leaves the weight text empty.
  if (!g.isService) c.weight = util::FloatToStr2S(2, g.weight);
  return c;
}

// The mode and tab are ignored; the count is the display list's length.
int GoodsProducer::ItemCount(int, int) { return static_cast<int>(book_.DisplayList().size()); }

const store::TSC* GoodsProducer::HeadingBefore(int32_t item) const {
  const store::TGoods* g = book_.Get(book_.RecordOf(item));
  if (!g) return nullptr;
  const store::TSC* type = book_.TypeOf(g->typeIndex);
  if (!type) return nullptr;
  // When the previous item names no record, the heading is shown.
  const store::TGoods* previous = book_.Get(book_.RecordOf(item - 1));
  return previous && previous->typeIndex == g->typeIndex ? nullptr : type;
}

int GoodsProducer::RowsFor(int32_t first, int32_t last) const {
  int rows = 0;
  // Items first + 1 .. last are counted, matching Produce's start at scrollTop + 1. In the test,
  // RowsFor(0, 5) is 5 items plus 2 headings, which gives 7.
  for (int32_t item = first + 1; item <= last; ++item) rows += HeadingBefore(item) ? 2 : 1;
  return rows;
}

void GoodsProducer::Produce(int, views::TViewMode& view, views::ViewPage& page) {
  for (int32_t item = view.scrollTop + 1; item <= view.itemCount; ++item) {
    const int32_t record = book_.RecordOf(item);
    if (const store::TSC* type = HeadingBefore(item)) {
      views::TDataS* heading = page.Add(views::kRowGroupHeading);
      // A null from Add means the page is full, so production stops.
      if (!heading) return;
      heading->cells[kColName].text = type->name;
      heading->cells[kColName].textColour = type->colour;
    }
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return;
    row->itemNumber = item;
    row->rowRecord = record;
    const store::TGoods* g = book_.Get(record);
    // An item without a record keeps its row, number and record, with empty cells.
    if (!g) continue;
    const GoodsCells c = GoodsCellTexts(*g);
    row->cells[kColName].text = g->name;
    row->cells[kColStock].text = c.stock;
    row->cells[kColPrice].text = c.price;
    row->cells[kColCost].text = c.cost;
    row->cells[kColProfit].text = c.profit;
    row->cells[kColWeight].text = c.weight;
    row->cells[kColNotes].text = g->notes;
  }
}

}  // namespace vondrel::book
