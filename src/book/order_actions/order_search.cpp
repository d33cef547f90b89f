/*
 * Matches orders against lower-cased search text for the order view's find-next and filter.
 * OrderMatches is the predicate both use. FindNext walks one tab's folder list from a 0-based
 * start and returns a 1-based item. Filter scans every order in the book and replaces the filter
 * list only when something matches.
 */
#include "book/order_actions/order_search.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

bool Contains(const std::string& field, const std::string& lowerText) {
  // Only the field is lower-cased here, so the caller must pass text that is already lower-cased.
  // Empty fields never match.
  return !field.empty() && util::LowerCase(field).find(lowerText) != std::string::npos;
}

}  // namespace

bool OrderMatches(const OrderBook& book, int32_t order, const std::string& lowerText,
                  const logs::CountryTable* countries) {
  const store::TOrders* o = book.Get(order);
  if (!o || lowerText.empty()) return false;
  for (const std::string& field : o->data)
    if (Contains(field, lowerText)) return true;
  // A country index past the table's end, 255 among them, is not looked up.
  if (countries && o->country < countries->countries.size()) {
    const logs::TCountryD& c = countries->countries[o->country];
    if (Contains(c.fullName, lowerText) || Contains(c.name, lowerText)) return true;
  }
  // Only digits are compared for phones, so "0951234567" matches "+7 (095) 123-45-67".
  const std::string digits = util::ParseNumber2(lowerText);
  return !digits.empty() && util::ParseNumber2(o->data[store::kPhone - 1]).find(digits) != std::string::npos;
}

int OrderSearch::FindNext(const views::SearchQuery& query, int tab, int start) {
  if (tab < 0 || tab > kOrderFilter) return -1;
  const std::string text = util::LowerCase(query.text);
  const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
  const logs::CountryTable* countries = Countries();
  // `start` is a 0-based list position and a hit at list[i] returns item i + 1. Passing the last
  // result back in therefore continues after it.
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i < list.size(); ++i)
    if (OrderMatches(book_, list[i], text, countries)) return static_cast<int>(i) + 1;
  return -1;
}

int OrderSearch::Filter(const views::SearchQuery& query, int tab) {
  const std::string text = util::LowerCase(query.text);
  if (text.empty()) return 0;
  // Tabs 0 and 4 search every folder; other tabs compare the order's folder with the tab number.
  const bool allFolders = tab == kAllOrders || tab == kOrderFilter;
  const logs::CountryTable* countries = Countries();
  std::vector<int32_t> found;
  const std::vector<store::TOrders>& orders = book_.orders();
  for (size_t i = 0; i < orders.size(); ++i) {
    const store::TOrders& o = orders[i];
    if (o.inUse != 1 || (!allFolders && o.orderFolder != tab)) continue;
    if (OrderMatches(book_, static_cast<int32_t>(i), text, countries)) found.push_back(static_cast<int32_t>(i));
  }
  // With no match the previous filter list is left as it was.
  if (found.empty()) return 0;
  const int count = static_cast<int>(found.size());
  book_.SetFilterList(std::move(found));
  return count;
}

}  // namespace vondrel::book
