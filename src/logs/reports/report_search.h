// The search over a traffic report: find next over its rows, and the
// search report (report 14) that keeps the matching rows under their
// headings. Pure functions over report tables; interface thread.
#pragma once
#include <string_view>
#include <vector>

#include "views/report_data.h"

namespace vondrel::logs {

// Whether a row's label holds the lower-cased text; an empty text matches nothing.
bool ReportRowMatches(const views::TReportData& row, std::string_view lowerText);

// The 1-based number of the first data row at or after the 0-based position `start`
// whose label matches; -1 when none.
int FindReportRow(const std::vector<views::TReportData>& rows, std::string_view lowerText, int start);

// The search report: every heading and every matching data row, in order;
// headings left without data rows dropped; each kept heading relabelled
// with its old count suffix removed, "(" + its matching rows + ")" appended
// and the sums of those rows. Empty when nothing matched.
std::vector<views::TReportData> FilterReport(const std::vector<views::TReportData>& rows,
                                             std::string_view lowerText);

}  // namespace vondrel::logs
