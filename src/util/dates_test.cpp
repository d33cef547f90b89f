/*
 * Checks day counts of known dates in both directions, month lengths around leap years,
 * millisecond rounding, and the formatting and weekday functions.
 */
#include "util/dates.h"

#include <gtest/gtest.h>

namespace vondrel::util {

TEST(Dates, DayCountsOfKnownDates) {
  // Day 0 is 1899-12-30, so 1900-01-01 is 2; the -1 case checks decoding before that day.
  struct Case { int y, m, d; double days; } cases[] = {
      {1899, 12, 30, 0}, {1900, 1, 1, 2}, {1970, 1, 1, 25569}, {2000, 2, 29, 36585},
      {2000, 3, 1, 36586}, {2004, 12, 31, 38352}, {2024, 2, 29, 45351}, {1899, 12, 29, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    DateParts p = DecodeDateTime(c.days);
    EXPECT_EQ(p.year, c.y);
    EXPECT_EQ(p.month, c.m);
    EXPECT_EQ(p.day, c.d);
  }
}

TEST(Dates, MonthEndsAndLeapYears) {
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2024, 4), 30);
  EXPECT_EQ(EncodeDate(2023, 3, 1) - EncodeDate(2023, 2, 28), 1);
  EXPECT_EQ(EncodeDate(2024, 3, 1) - EncodeDate(2024, 2, 28), 2);
}

TEST(Dates, TimeOfDayRoundsToMilliseconds) {
  // 23:59:59.999 must decode as itself, not round up into the next day.
  double dt = EncodeDateTime(2015, 10, 25, 23, 59, 59, 999);
  DateParts p = DecodeDateTime(dt);
  EXPECT_EQ(p.day, 25);
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.minute, 59);
  EXPECT_EQ(p.second, 59);
  EXPECT_EQ(p.msec, 999);
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", EncodeDateTime(2005, 1, 3, 12, 0, 5)), "03.01.2005 12:00:05");
  EXPECT_EQ(FormatDateTime("mm.yy", EncodeDate(2005, 1, 3)), "01.05");
  // 4 means Wednesday because DayOfWeek counts Sunday as 1.
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 16)), 4);  // a Wednesday
}

}  // namespace vondrel::util
