// A computed report as plain text (aligned columns, as the report
// view shows it) or as CSV with raw numbers. Texts are UTF-8 for output.
// Reads util::sizeUnit; any thread that owns the report.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "logs/reports/reports.h"

namespace vondrel::logs {

// "period", "subgroup" or "row".
const char* ReportRowKindName(const views::TReportData& row);

// The heading block as (label, value) pairs in cp1251: interval, period and,
// except for Countries, the view type; the report view's own lines.
std::vector<std::pair<std::string, std::string>> ReportHeading(int report, const TReports& r);
// Labels come from the logs: control bytes (terminal escapes, line ends)
// become "?" before a label is printed or written out.
std::string PrintableLabel(const std::string& cp1251);

// The heading block (interval, period, type) and the rows: label, count,
// its share, amount in the size unit (headings: a size text), its share.
std::string ReportAsText(int report, const TReports& r);
// A header line, then per row: kind, label, count, amount in bytes (sales
// reports: money), the two shares (empty when none), period date as
// yyyy-mm-dd (empty when none); with `profit` a last column of the second
// amount (the sales reports' profit).
std::string ReportAsCsv(const TReports& r, bool profit = false);
// Reports 1..7: their amounts are money, with a profit column in 1..6.
inline bool IsSalesReport(int report) { return report >= kReportGlobal && report <= kReportMoney; }

}  // namespace vondrel::logs
