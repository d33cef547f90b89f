// The search of the order list (view mode 2): find next in the current
// folder tab and the filter into the "Фильтр" tab (folder list 4). An empty
// text matches no order, so "Показать выделенные" leaves the view as it
// was. The workspace registers it for mode 2. Interface thread.
#pragma once
#include <functional>
#include <string>

#include "book/order_book.h"
#include "logs/classify/country.h"
#include "views/search_target.h"

namespace vondrel::book {

// SearchData2 for mode 2: the lower-cased `lowerText` occurs in one of the
// data fields 1..41 or in the full or shown name of the order's country, or
// the digits of the text occur in the digits of the phone. An empty text or
// an order not in use matches nothing.
bool OrderMatches(const OrderBook& book, int32_t order, const std::string& lowerText,
                  const logs::CountryTable* countries);

class OrderSearch : public views::SearchTarget {
 public:
  explicit OrderSearch(OrderBook& book) : book_(book) {}

  int FindNext(const views::SearchQuery& query, int tab, int start) override;
  // Every order in use (of the tab's folder unless tab 0 or 4) that
  // matches; when there is one, the filter list holds them, sorted as the
  // order lists are.
  int Filter(const views::SearchQuery& query, int tab) override;

  // The country table (null: countries match nothing).
  std::function<const logs::CountryTable*()> countries;

 private:
  const logs::CountryTable* Countries() const { return countries ? countries() : nullptr; }
  OrderBook& book_;
};

}  // namespace vondrel::book
