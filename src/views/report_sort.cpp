#include "views/report_sort.h"

#include <algorithm>

namespace vondrel::views {
namespace {

// Negative when a sorts before b ascending, 0 when equal.
int Compare(const TReportData& a, const TReportData& b, int column) {
  switch (column) {
    case 1: return a.label.compare(b.label);  // char_traits<char>: unsigned bytes
    case 2: return a.kind < b.kind ? -1 : (a.kind > b.kind ? 1 : 0);
    case 3: return a.amount < b.amount ? -1 : (a.amount > b.amount ? 1 : 0);
    default: return a.second < b.second ? -1 : (a.second > b.second ? 1 : 0);
  }
}

}  // namespace

bool SortData(std::vector<TReportData>& rows, ReportSortState& state, int column, int mode) {
  if (column < 1 || column > 4) return false;
  if (column == 4) {
    if (mode == 5) return false;
    if (mode == 3 && std::all_of(rows.begin(), rows.end(), [](const TReportData& r) { return r.second == 0; }))
      return false;
  }
  const int8_t dir = state[column] == kSortAscending ? kSortDescending : kSortAscending;
  state.fill(kSortNone);
  state[column] = dir;
  // A bubble sort that swaps only strictly misordered neighbours is a stable
  // sort; stable_sort gives the same order in n log n.
  auto less = [column, dir](const TReportData& a, const TReportData& b) {
    const int c = Compare(a, b, column);
    return dir == kSortAscending ? c < 0 : c > 0;
  };
  auto runStart = rows.begin();
  while (runStart != rows.end()) {
    while (runStart != rows.end() && runStart->IsHeading()) ++runStart;
    auto runEnd = std::find_if(runStart, rows.end(), [](const TReportData& r) { return r.IsHeading(); });
    std::stable_sort(runStart, runEnd, less);
    runStart = runEnd;
  }
  return true;
}

}  // namespace vondrel::views
