/*
 * Searches money operations by case-insensitive substring in the name, the note or the linked
 * goods item's name. FindNext walks one tab's ordered list and returns a 1-based position. Filter
 * scans the whole table by category, by mark or by text; when it finds any operations, they
 * replace the book's filter list.
 */
#include "money/money_search.h"

#include <algorithm>

#include "util/convert.h"
#include "util/cp1251.h"

namespace vondrel::money {
namespace {

bool Contains(const std::string& field, const std::string& lowerText) {
  // The field is lowered here and the text by the caller, so the match ignores case.
  return util::LowerCase(field).find(lowerText) != std::string::npos;
}

}  // namespace

bool MoneyMatches(const store::TMoneys& op, const std::string& lowerText, const MoneyLinks& links) {
  // An empty text would be found in every field, so it is turned away first.
  if (lowerText.empty()) return false;
  if (Contains(op.name, lowerText) || Contains(op.note, lowerText)) return true;
  return op.goodsIndex >= 0 && links.goodsName && Contains(links.goodsName(op.goodsIndex), lowerText);
}

int MoneySearch::FindNext(const views::SearchQuery& query, int tab, int start) {
  const std::string text = util::LowerCase(query.text);
  const std::vector<int32_t>& list = book_.List(tab);
  // A negative start begins at the top. The result is i + 1, so passing a previous result back as
  // `start` resumes after that match.
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i < list.size(); ++i) {
    const store::TMoneys* op = book_.Get(list[i]);
    if (op && MoneyMatches(*op, text, links_)) return static_cast<int>(i) + 1;
  }
  return -1;
}

int MoneySearch::Filter(const views::SearchQuery& query, int tab) {
  // The Filter folder searches all types, like All. Any other tab must equal the operation's type.
  const bool allTabs = tab == kFolderAll || tab == kFolderFilter;
  const bool byCategory = query.value < 0;
  // The text is the category number, so "-1" finds operations with no category.
  const int32_t category = byCategory ? util::StrToIntE(query.text) : -1;
  const std::string text = util::LowerCase(query.text);
  std::vector<int32_t> found;
  const std::vector<store::TMoneys>& table = book_.table();
  for (size_t i = 0; i < table.size(); ++i) {
    const store::TMoneys& op = table[i];
    if (!op.inUse || (!allTabs && op.type != tab)) continue;
    // Category wins over text; with no category an empty text selects the marked operations.
    const bool hit = byCategory     ? op.categoryIndex == category
                     : text.empty() ? op.marked != 0
                                    : MoneyMatches(op, text, links_);
    if (hit) found.push_back(static_cast<int32_t>(i));
  }
  // Nothing found returns 0 and leaves the previous filter list in place.
  if (found.empty()) return 0;
  const int count = static_cast<int>(found.size());
  book_.SetFilterList(std::move(found));
  return count;
}

}  // namespace vondrel::money
