// The report column sort (SortData): a report table sorted by one column
// within each run of data rows between two headings. Interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "views/report_data.h"

namespace vondrel::views {

enum SortDirection : int8_t { kSortNone = 0, kSortAscending = 1, kSortDescending = 2 };

// Sort state of report columns 1..4 (index 0 unused).
using ReportSortState = std::array<int8_t, 5>;

// Sorts by column 1 (label, byte order), 2 (count), 3 (amount) or 4 (second
// amount; the profit of the sales reports). The column's direction toggles
// (none -> ascending -> descending -> ascending); every other column loses
// its state. Equal rows keep their order. Returns false, changing nothing,
// for another column, for column 4 in mode 5, and for column 4 in mode 3 when
// every row's second amount is 0.
bool SortData(std::vector<TReportData>& rows, ReportSortState& state, int column, int mode);

}  // namespace vondrel::views
