/*
 * Compares a report interval with the months of a log database that hold visitors, and builds the
 * message shown when they miss each other. MonthsWithData finds the span of months with visitors,
 * IntervalHoldsData tests overlap at the report's granularity, and NoDataText combines the two.
 */
#include "logs/reports/report_coverage.h"

#include <algorithm>
#include <cmath>

#include "logs/reports/report_names.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {

bool MonthsWithData(const LogDatabase& db, double& first, double& last) {
  bool any = false;
  for (const TMonthSummary& m : db.months) {
    if (m.visitors <= 0) continue;
    // The first month with visitors seeds both ends. Months need not be in order, and months
    // without visitors never extend the span.
    if (!any || m.month < first) first = m.month;
    if (!any || m.month > last) last = m.month;
    any = true;
  }
  return any;
}

bool IntervalHoldsData(const util::BigTime& interval, int period, const LogDatabase& db) {
  const util::DateParts from = util::DecodeDateTime(interval.from), to = util::DecodeDateTime(interval.to);
  for (const TMonthSummary& m : db.months) {
    if (m.visitors <= 0) continue;
    // All time reaches any month with visitors; because this check comes after the visitor filter,
    // an all-time interval over months that are all empty still gives false.
    if (interval.all) return true;
    const util::DateParts p = util::DecodeDateTime(m.month);
    bool in;
    if (period == kByYear) {
      in = p.year >= from.year && p.year <= to.year;
    } else if (period == kByMonth) {
      // Months are numbered year*12+month so that ranges across a year end compare in order: Dec
      // 2008 is 24108 and Jan 2009 is 24109.
      const int month = p.year * 12 + p.month;
      in = month >= from.year * 12 + from.month && month <= to.year * 12 + to.month;
    } else {
      // Days m.month .. m.month + days - 1 against the interval's days.
      const double lastDay = m.month + std::max(m.days, 1) - 1;
      in = m.month <= std::floor(interval.to) && lastDay >= std::floor(interval.from);
    }
    if (in) return true;
  }
  return false;
}

std::string NoDataText(const util::BigTime& interval, int period, const LogDatabase& db) {
  double first = 0, last = 0;
  // No message when the site has no visitors at all, or when the interval already reaches them.
  if (!MonthsWithData(db, first, last) || IntervalHoldsData(interval, period, db)) return {};
  const std::string from = MonthYearText(first), to = MonthYearText(last);
  if (first == last)
    return util::chooseText(RU("Нет данных в этом интервале; данные сайта: ") + from,
                            "No data in this interval; the site has data for " + from);
  return util::chooseText(RU("Нет данных в этом интервале; данные сайта: ") + from + " - " + to,
                          "No data in this interval; the site has data from " + from + " to " + to);
}

}  // namespace vondrel::logs
