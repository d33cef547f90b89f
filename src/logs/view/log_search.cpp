/*
 * FindNext runs one of three searches, chosen by the query and the tab. A non-zero query.value
 * searches by date: it covers the month files from that date's month to the same month a year
 * later and finds the first visitor whose first time is at or after the date. The filter tab
 * searches its own entries from position start. Otherwise every visitor from number start is
 * searched. On a hit, FindNext moves the log mode's current item and scroll top, tells the view,
 * saves the position when the log mode is showing, and returns a 1-based item. Filter only hands
 * the query to startFilter.
 */
#include "logs/view/log_search.h"

#include <algorithm>

#include "logs/view/log_search_match.h"
#include "util/dates.h"

namespace vondrel::logs {

int LogSearchTarget::FindNext(const views::SearchQuery& query, int tab, int start) {
  int32_t found = -1;
  int64_t foundRow = 0;
  // While the data is busy nothing is searched, and the call returns -1 as if nothing were found.
  if (dataBusy && dataBusy()) return -1;
  if (query.value != 0) {
    const util::DateParts p = util::DecodeDateTime(query.value);
    // A date in February 2016 gives from 1 February 2016 and to 1 February 2017. Files of later
    // months are skipped.
    const double from = util::EncodeDate(p.year, p.month, 1);
    const double to = util::EncodeDate(p.year + 1, p.month, 1);
    for (const TLogData& d : db_.logData) {
      if (d.month < from || d.month >= to) continue;
      for (int32_t n = d.firstVisitor; n <= d.lastVisitor && found < 0; ++n)
        if (cache_.LoadIP(n, kLoadTimes) && cache_.current().v.firstTime >= query.value) {
          found = n;
          foundRow = cache_.current().firstRow;
        }
      if (found >= 0) break;
    }
  } else if (tab != 0) {
    // The filter tab searches its own visitors: items are its entries.
    const int flags = query.addressParts >= 1 ? kLoadTimes : 0;
    const std::vector<FilterEntry>& entries = view_.filter();
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < entries.size(); ++i)
      if (cache_.LoadIP(entries[i].visitor, flags) && VisitorMatchesQuery(query, cache_.current().v)) {
        // The cache is cleared before this early return, as it is on the shared path below.
        cache_.Clear();
        views::TViewMode& m = engine_.modes[views::kModeLog];
        // In the filter tab the item is the entry's position plus 1, not the visitor number.
        m.currentItem = static_cast<int32_t>(i) + 1;
        view_.CursorMoved(m.currentItem);
        m.scrollTop = entries[i].firstRow;
        if (engine_.currentMode == views::kModeLog) engine_.SavePosition();
        return m.currentItem;
      }
  } else {
    const int flags = query.addressParts >= 1 ? kLoadTimes : 0;
    const int32_t first = std::max(start, 0);
    for (const TLogData& d : db_.logData) {
      // Skips files that end before start. In the first file that is not skipped, the walk begins
      // at start itself.
      if (d.lastVisitor < first) continue;
      for (int32_t n = std::max(d.firstVisitor, first); n <= d.lastVisitor && found < 0; ++n)
        if (cache_.LoadIP(n, flags) && VisitorMatchesQuery(query, cache_.current().v)) {
          found = n;
          foundRow = cache_.current().firstRow;
        }
      if (found >= 0) break;
    }
  }
  // Reached by the date search, by the main search, and by a filter-tab search that found nothing.
  cache_.Clear();
  if (found < 0) return -1;
  // The filter tab has already moved the cursor on a hit, so only the main tab's result moves it
  // here.
  if (tab == 0) {
    views::TViewMode& m = engine_.modes[views::kModeLog];
    m.currentItem = found + 1;
    view_.CursorMoved(found + 1);
    m.scrollTop = static_cast<int32_t>(foundRow);
    if (engine_.currentMode == views::kModeLog) engine_.SavePosition();
  }
  return found + 1;
}

// Always returns 0. Without a startFilter callback no filter is started.
int LogSearchTarget::Filter(const views::SearchQuery& query, int /*tab*/) {
  if (!startFilter) return 0;
  LogFilterRequest r;
  r.mode = kFilterSearch;
  r.query = query;
  startFilter(r);
  return 0;
}

}  // namespace vondrel::logs
