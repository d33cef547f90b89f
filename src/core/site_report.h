// A traffic report of one site computed without a window: the site's month
// files inside its read interval and the country table (HeadlessData::
// LoadCountries), read as the program reads them. Main thread.
#pragma once
#include "core/headless.h"
#include "logs/reports/reports.h"

namespace vondrel::core {

// Computes report 8..13 into r (period, type and interval set by the
// caller). False for other reports. The countries report says once through
// the Ui when there is no country table. With `damaged`, the paths of the
// month files that fail the check (left out of the report).
bool ComputeSiteReport(HeadlessData& h, int site, int report, logs::TReports& r, const logs::ReportOptions& options,
                       util::Ui& ui, std::vector<std::string>* damaged = nullptr);

}  // namespace vondrel::core
