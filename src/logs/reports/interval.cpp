/*
 * Recomputes the dates of a relative interval from today's date. Mode 1 counts n days back, mode 2
 * takes the whole month n months back through MonthBack, mode 3 takes the whole year n years back,
 * and any other mode keeps its dates. Computed ends are clamped to years 1..9999. With toMonths,
 * both ends then move to the first of their month through FirstOfMonth. UpdateBigTime only
 * supplies the current clock.
 */
#include "logs/reports/interval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "util/dates.h"

namespace vondrel::logs {
namespace {

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// The month `back` months before (year, month), from its first to its last day.
void MonthBack(int year, int month, int64_t back, util::BigTime& interval) {
  // For March 2009 and back 1 the index is 2009*12+2-1 = 24109, which decodes to year 2009, month
  // 2; clamping keeps the index non-negative for the division.
  int64_t index = int64_t{year} * 12 + (month - 1) - back;
  index = std::clamp<int64_t>(index, kMinYear * 12, kMaxYear * 12 + 11);
  const int y = static_cast<int>(index / 12);
  const int m = static_cast<int>(index % 12) + 1;
  interval.from = util::EncodeDate(y, m, 1);
  interval.to = util::EncodeDate(y, m, util::DaysInMonth(y, m));
}

// Values outside the calendar (NaN, infinite, beyond year 9999) stay as they are.
double FirstOfMonth(double date) {
  // The negated test also catches NaN, for which every comparison is false.
  if (!(std::fabs(date) <= util::EncodeDate(kMaxYear, 12, 31))) return date;
  const util::DateParts p = util::DecodeDateTime(date);
  return util::EncodeDate(p.year, p.month, 1);
}

}  // namespace

void UpdateBigTimeAt(util::BigTime& interval, bool toMonths, double today) {
  const util::DateParts now = util::DecodeDateTime(std::floor(today));
  const double day = util::EncodeDate(now.year, now.month, now.day);
  switch (interval.mode) {
    case 1:
      interval.from =
          std::clamp(day - interval.n, util::EncodeDate(kMinYear, 1, 1), util::EncodeDate(kMaxYear, 12, 31));
      interval.to = day;
      break;
    case 2:
      MonthBack(now.year, now.month, interval.n, interval);
      break;
    case 3: {
      const int year = static_cast<int>(std::clamp<int64_t>(int64_t{now.year} - interval.n, kMinYear, kMaxYear));
      interval.from = util::EncodeDate(year, 1, 1);
      interval.to = util::EncodeDate(year, 12, 31);
      break;
    }
    default:
      break;
  }
  if (toMonths) {
    interval.from = FirstOfMonth(interval.from);
    interval.to = FirstOfMonth(interval.to);
  }
}

void UpdateBigTime(util::BigTime& interval, bool toMonths) { UpdateBigTimeAt(interval, toMonths, util::Now()); }

}  // namespace vondrel::logs
