/*
 * Searches the labels of a report table for lower-cased text. FindReportRow steps to the next
 * matching data row. FilterReport builds the search report: it keeps the matching rows, drops the
 * headings that are left empty, and recomputes each kept heading's count suffix and sums from the
 * rows beneath it.
 */
#include "logs/reports/report_search.h"

#include <algorithm>

#include "logs/reports/report_list.h"
#include "util/cp1251.h"

namespace vondrel::logs {

bool ReportRowMatches(const views::TReportData& row, std::string_view lowerText) {
  // Empty text matches nothing, so FilterReport with empty text returns an empty table.
  if (lowerText.empty()) return false;
  // Only the label is lowered here, so the caller must pass text that is already lower-case.
  return util::LowerCase(row.label).find(lowerText) != std::string::npos;
}

int FindReportRow(const std::vector<views::TReportData>& rows, std::string_view lowerText, int start) {
  // A negative start counts as 0. The result is 1-based, so a match at index 0 returns 1.
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i < rows.size(); ++i)
    if (!rows[i].IsHeading() && ReportRowMatches(rows[i], lowerText)) return static_cast<int>(i) + 1;
  return -1;
}

std::vector<views::TReportData> FilterReport(const std::vector<views::TReportData>& rows,
                                             std::string_view lowerText) {
  std::vector<views::TReportData> kept;
  for (const views::TReportData& r : rows)
    if (r.IsHeading() || ReportRowMatches(r, lowerText)) kept.push_back(r);

  // Walking up: a heading goes when nothing follows it or the next kept row
  // is a heading of the same or a higher level.
  bool nextIsHeading = false, atEnd = true;
  int32_t nextKind = 0;
  for (size_t i = kept.size(); i-- > 0;) {
    views::TReportData& r = kept[i];
    if (!r.IsHeading()) {
      nextIsHeading = atEnd = false;
      continue;
    }
    // A larger kind is a higher level. A sub-group (-3) followed by a period heading (-1) is
    // dropped because -1 >= -3. A period heading followed by a sub-group is kept. Erasing at i
    // while walking down leaves the indices below i unchanged.
    if (atEnd || (nextIsHeading && nextKind >= r.kind)) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    nextIsHeading = true;
    nextKind = r.kind;
  }
  if (std::none_of(kept.begin(), kept.end(), [](const views::TReportData& r) { return !r.IsHeading(); }))
    return {};

  for (size_t i = 0; i < kept.size(); ++i) {
    views::TReportData& h = kept[i];
    if (!h.IsHeading()) continue;
    const size_t open = h.label.find('(');
    // Cuts up to 12 characters from the label's first '(' to take off the old count.
    if (open != std::string::npos) h.label.erase(open, 12);
    int64_t count = 0;
    h.amount = h.second = 0;
    int n = 0;
    // The sums run to the next heading of the same or a higher level. A period heading therefore
    // sums the data rows under all of its sub-groups, and n counts only data rows.
    for (size_t j = i + 1; j < kept.size() && !(kept[j].IsHeading() && kept[j].kind >= h.kind); ++j) {
      if (kept[j].IsHeading()) continue;
      count += kept[j].count;
      h.amount += kept[j].amount;
      h.second += kept[j].second;
      ++n;
    }
    // The 64-bit total goes through ClampCount before it is stored in the heading's count.
    h.count = ClampCount(count);
    h.label += "(" + std::to_string(n) + ")";
  }
  return kept;
}

}  // namespace vondrel::logs
