/*
 * Checks the coverage functions against month summaries for January to April 2009 plus June, where
 * March and June hold no visitors. It covers reports by day, month and year, English and Russian
 * wording, a database without data, and which averaged hour reports name their figure.
 */
#include "logs/reports/report_coverage.h"

#include <gtest/gtest.h>

#include "logs/reports/report_names.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

// Month summaries of January to April 2009; March holds no visitors.
LogDatabase Months2009() {
  LogDatabase db;
  for (int month = 1; month <= 4; ++month) {
    TMonthSummary& m = db.months.emplace_back();
    m.month = util::EncodeDate(2009, month, 1);
    // The day count is the distance to the first of the next month, for example 28 for February
    // 2009.
    m.days = util::EncodeDate(2009, month + 1, 1) - m.month;
    m.visitors = month == 3 ? 0 : 100;
  }
  db.months.push_back(db.months.back());  // a later empty month does not end the data
  db.months.back().month = util::EncodeDate(2009, 6, 1);
  db.months.back().visitors = 0;
  return db;
}

// Builds a fixed interval with all off; its other fields keep BigTime's defaults.
util::BigTime Range(int y1, int m1, int d1, int y2, int m2, int d2) {
  util::BigTime t;
  t.all = 0;
  t.from = util::EncodeDate(y1, m1, d1);
  t.to = util::EncodeDate(y2, m2, d2);
  return t;
}

TEST(ReportCoverage, AnEmptyIntervalNamesTheMonthsWithData) {
  util::ScopedLanguage english(1);
  const LogDatabase db = Months2009();
  util::BigTime all;
  all.all = 1;
  struct Case {
    const char* what;
    util::BigTime interval;
    int period;
    const char* text;  // "" when the interval reaches the data
  };
  const char* kMissed = "No data in this interval; the site has data from January 2009 to April 2009";
  // 30 Apr to 20 May reaches April's last day by day. May alone misses both by day and by month,
  // even though June has a summary, because June holds no visitors. By year, any 2009 range
  // reaches data, and March alone misses because its only month is empty.
  const Case cases[] = {
      {"all time", all, kByDay, ""},
      {"the last days of 2026", Range(2026, 9, 1, 2026, 11, 30), kByDay, kMissed},
      {"one day of April", Range(2009, 4, 30, 2009, 5, 20), kByDay, ""},
      {"the day after April", Range(2009, 5, 1, 2009, 5, 31), kByDay, kMissed},
      {"by month, May only", Range(2009, 5, 1, 2009, 5, 31), kByMonth, kMissed},
      {"by month, part of April", Range(2009, 4, 30, 2009, 4, 30), kByMonth, ""},
      {"March alone holds no visitors", Range(2009, 3, 1, 2009, 3, 31), kByDay, kMissed},
      {"by year, the same year", Range(2009, 11, 1, 2009, 12, 31), kByYear, ""},
      {"by year, the year before", Range(2008, 1, 1, 2008, 12, 31), kByYear, kMissed},
      {"before the data", Range(2008, 12, 1, 2008, 12, 31), kByDay, kMissed},
  };
  for (const Case& c : cases) {
    // An empty expected text means the interval reaches data, so each case checks both functions
    // against each other.
    EXPECT_EQ(IntervalHoldsData(c.interval, c.period, db), *c.text == 0) << c.what;
    EXPECT_EQ(NoDataText(c.interval, c.period, db), c.text) << c.what;
  }
}

TEST(ReportCoverage, OneMonthAndRussianAndNoDataAtAll) {
  LogDatabase one = Months2009();
  // Keeping only January makes first equal last, which selects the single-month wording.
  one.months.resize(1);
  const util::BigTime late = Range(2026, 1, 1, 2026, 1, 31);
  {
    util::ScopedLanguage english(1);
    EXPECT_EQ(NoDataText(late, kByDay, one), "No data in this interval; the site has data for January 2009");
  }
  {
    util::ScopedLanguage russian(0);
    EXPECT_EQ(NoDataText(late, kByDay, Months2009()),
              util::Utf8ToCp1251("Нет данных в этом интервале; данные сайта: Январь 2009 - Апрель 2009"));
  }
  // Without any visitors there is nothing to point at.
  EXPECT_EQ(NoDataText(late, kByDay, LogDatabase{}), "");
  // Seeded with distinct values to show that a call finding no data leaves its outputs as they
  // were.
  double first = 1, last = 2;
  EXPECT_FALSE(MonthsWithData(LogDatabase{}, first, last));
  EXPECT_EQ(first, 1);
}

// Only visitor-hour and request-hour traffic reports by month or by year get the "average per day"
// note. By day, other traffic types, and other reports all get an empty text.
TEST(ReportCoverage, OnlyTheAveragedHourReportsNameTheirFigure) {
  util::ScopedLanguage english(1);
  struct Case {
    int report, type, period;
    const char* text;
  };
  const Case cases[] = {
      {kReportTraffic, kTrafficVisitorHours, kByMonth, "average per day"},
      {kReportTraffic, kTrafficRequestHours, kByYear, "average per day"},
      {kReportTraffic, kTrafficVisitorHours, kByDay, ""},  // the day's own counts
      {kReportTraffic, kTrafficVisitors, kByMonth, ""},
      {kReportCountries, kTrafficVisitorHours, kByMonth, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FigureText(c.report, c.type, c.period), c.text) << c.report << " " << c.type << " " << c.period;
  util::ScopedLanguage russian(0);
  EXPECT_EQ(FigureText(kReportTraffic, kTrafficVisitorHours, kByMonth), util::Utf8ToCp1251("в среднем за день"));
}

}  // namespace
}  // namespace vondrel::logs
