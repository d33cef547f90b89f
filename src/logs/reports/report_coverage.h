// Whether a traffic report's interval reaches the site's data, and what an
// empty report says when it does not. Pure functions over the month
// summaries of a re-read; interface thread (or any thread owning the db).
#pragma once
#include <string>

#include "logs/db/log_data.h"
#include "util/big_time.h"

namespace vondrel::logs {

// The first days of the first and of the last month of `db` that hold
// visitors; false (both left alone) when no month does.
bool MonthsWithData(const LogDatabase& db, double& first, double& last);

// True when a report of `period` (ReportPeriod) over `interval` reads a
// month of `db` that holds visitors: by day a month with a day inside the
// interval, by month a month from the start's month to the end's, by year
// a month of the years from the start's to the end's; all time reads all.
bool IntervalHoldsData(const util::BigTime& interval, int period, const LogDatabase& db);

// "No data in this interval; the site has data from January 2009 to April
// 2009" (one month: "... has data for January 2009"), by the interface
// language, windows-1251. Empty when the interval holds data or when the
// site has no data at all.
std::string NoDataText(const util::BigTime& interval, int period, const LogDatabase& db);

}  // namespace vondrel::logs
