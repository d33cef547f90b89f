// The search of the money list (view mode 10): find next, the
// filter by text, by category (a negative query value: the text is the
// category number) and, for an empty text, the marked operations. The
// common search registers it for mode 10; the money window's own search
// field calls it directly. Interface thread.
#pragma once
#include <string>

#include "money/money_book.h"
#include "views/search_target.h"

namespace vondrel::money {

// SearchData2 for mode 10: the lower-cased `text` occurs in the operation's
// name or note, or, for an operation with a goods item, that item's name.
// An empty text matches nothing.
bool MoneyMatches(const store::TMoneys& op, const std::string& lowerText, const MoneyLinks& links);

class MoneySearch : public views::SearchTarget {
 public:
  MoneySearch(MoneyBook& book, const MoneyLinks& links) : book_(book), links_(links) {}

  // The first matching operation of `tab`'s list at or after 0-based `start`.
  int FindNext(const views::SearchQuery& query, int tab, int start) override;
  // Every operation in use (of `tab`'s type unless `tab` is 0 or 4) that
  // has the category (query.value < 0), is marked (empty text) or matches;
  // when there is at least one, it becomes the filter list (sorted by date).
  int Filter(const views::SearchQuery& query, int tab) override;

 private:
  MoneyBook& book_;
  const MoneyLinks& links_;
};

}  // namespace vondrel::money
