// The visitors behind one data row of the log reports 9 to 13 (Countries,
// Files, Referrers, Search Engines, UserAgents): the span of the row's
// period and the rule that matches a visitor against the row's label.
// Pure; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "logs/classify/country.h"
#include "logs/reports/report_names.h"
#include "logs/db/visitor.h"
#include "views/report_data.h"

namespace vondrel::logs {

struct ReportRowKey {
  int report = 0;        // 9..13
  int reportType = 0;    // index of the report's type button
  int period = kByDay;
  double periodDate = 0;  // first day of the period of the row
  std::string label;
  std::string engine;    // Search Engines by engine: the sub-group heading's name
};

// The key of data row `row` of a report table: periodDate from the nearest
// period heading above it, the engine from the nearest sub-group heading
// above it (its label without the count suffix). False when the row is not
// a data row of reports 9..13 or has no period heading above it.
bool ReportRowKeyOf(int report, int reportType, int period, const std::vector<views::TReportData>& rows,
                    size_t row, ReportRowKey& out);

// The span of the row: from periodDate for one day, one month or twelve months.
struct TimeSpan {
  double from = 0;
  double to = 0;  // exclusive
  bool Holds(double t) const { return t >= from && t < to; }
};
TimeSpan ReportRowSpan(const ReportRowKey& key);

// Whether the visitor (fully read, Load2IP done) matches the row's label
// by the report's rule; its firstTime is tested against the span by the caller.
bool ReportRowMatches(const ReportRowKey& key, const TVisitor& v, const CountryTable* countries);

}  // namespace vondrel::logs
