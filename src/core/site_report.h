// A traffic report of one site computed without a window: the site's month
// files inside its read interval and the data folder's country table, read
// as the program reads them. Main thread.
#pragma once
#include "core/headless.h"
#include "logs/reports/reports.h"

namespace vondrel::core {

// Computes report 8..13 into r (period, type and interval set by the
// caller). False for other reports.
bool ComputeSiteReport(HeadlessData& h, int site, int report, logs::TReports& r, const logs::ReportOptions& options,
                       util::Ui& ui);

}  // namespace vondrel::core
