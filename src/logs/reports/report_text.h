// A computed traffic report as plain text (aligned columns, as the report
// view shows it) or as CSV with raw numbers. Texts are UTF-8 for output.
// Reads util::sizeUnit; any thread that owns the report.
#pragma once
#include <string>

#include "logs/reports/reports.h"

namespace vondrel::logs {

// "period", "subgroup" or "row".
const char* ReportRowKindName(const views::TReportData& row);

// The heading block (interval, period, type) and the rows: label, count,
// its share, amount in the size unit (headings: a size text), its share.
std::string ReportAsText(int report, const TReports& r);
// A header line, then per row: kind, label, count, amount in bytes, the two
// shares (empty when none), period date as yyyy-mm-dd (empty when none).
std::string ReportAsCsv(const TReports& r);

}  // namespace vondrel::logs
