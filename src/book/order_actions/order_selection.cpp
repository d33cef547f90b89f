/*
 * Builds a text summary of several marked orders. It keeps the indexes that name orders in use,
 * merges their goods lines by goods item and line kind, and orders the merged lines by the goods
 * display list. It then writes them as numbered "\r"-separated lines, followed by the sums above
 * zero. Share and profit are added up in the same pass, and the book is only read.
 */
#include "book/order_actions/order_selection.h"

#include <algorithm>
#include <unordered_map>

#include "util/cp1251.h"
#include "util/format.h"

namespace vondrel::book {
namespace {

struct Merged {
  int32_t goods = -1;
  uint8_t kind = 0;
  std::string name;
  int64_t quantity = 0;
  double total = 0;
};

}  // namespace

OrderSelectionSummary SummariseOrders(const OrderBook& book, const std::vector<int32_t>& orders) {
  OrderSelectionSummary s;
  std::vector<const store::TOrders*> marked;
  for (int32_t i : orders)
    if (const store::TOrders* o = book.Get(i)) marked.push_back(o);
  // Indexes not in use were dropped above, so {used, 99} counts as one order and gives an empty
  // text with share and profit 0.
  if (marked.size() < 2) return s;

  std::vector<Merged> lines;
  double surcharge = 0, total = 0, delivery = 0, withDelivery = 0, profit = 0;
  for (const store::TOrders* o : marked) {
    profit += o->profit;
    surcharge += o->surcharge;
    total += o->total;
    if (o->deliveryPrice > 0) delivery += o->deliveryPrice;
    withDelivery += o->totalWithDelivery;
    for (const store::TOrderGood& line : o->lines) {
      auto same = std::find_if(lines.begin(), lines.end(), [&line](const Merged& m) {
        // A free text line (goodsIndex < 0) never matches, so each one stays its own entry even
        // when two carry the same text.
        return line.goodsIndex >= 0 && m.goods == line.goodsIndex && m.kind == line.lineKind;
      });
      if (same == lines.end()) {
        const store::TGoods* g = line.goodsIndex >= 0 ? book.goods().Get(line.goodsIndex) : nullptr;
        // The goods item's current name wins over the line's own text; an index the goods book no
        // longer holds falls back to that text.
        lines.push_back({line.goodsIndex, line.lineKind, g ? g->name : line.name, 0, 0});
        same = lines.end() - 1;
      }
      same->quantity += line.quantity;
      same->total += line.lineTotal;
    }
  }
  // The goods display order; lines without a goods item come after.
  std::unordered_map<int32_t, size_t> position;
  const std::vector<int32_t>& display = book.goods().DisplayList();
  for (size_t i = 0; i < display.size(); ++i) position.emplace(display[i], i);
  auto rank = [&position, &display](const Merged& m) {
    // Rank is the display position for a listed item, display.size() for an unlisted item, one
    // past that for free text. stable_sort keeps first-seen order within a rank, e.g. Alpha kind 0
    // before Alpha kind 3.
    if (m.goods < 0) return display.size() + 1;
    const auto it = position.find(m.goods);
    return it == position.end() ? display.size() : it->second;
  };
  std::stable_sort(lines.begin(), lines.end(), [&rank](const Merged& a, const Merged& b) { return rank(a) < rank(b); });

  double share = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Merged& m = lines[i];
    if (i) s.text += '\r';
    s.text += std::to_string(i + 1) + ". " + m.name;
    if (m.quantity >= 2 && (m.kind == 0 || m.kind == 2)) s.text += " (" + std::to_string(m.quantity) + RU(" шт.)");
    s.text += " - " + util::FloatToStr2(0, m.total);
    share += 0.94 * m.total;
  }
  // With the leading "\r" each sum adds, this leaves one empty line between the goods and the
  // sums.
  s.text += '\r';
  auto sum = [&s](const std::string& label, double value) {
    if (value > 0) s.text += "\r" + label + util::FloatToStr2(0, value);
  };
  sum(RU("+ 10% за оплату курьеру наличными при получении: "), surcharge);
  sum(RU("Стоимость товара: "), total);
  sum(RU("Возмещение доставки: "), delivery);
  sum(RU("Итого: "), withDelivery);
  s.share = static_cast<float>(share);
  s.profit = static_cast<float>(profit);
  return s;
}

}  // namespace vondrel::book
