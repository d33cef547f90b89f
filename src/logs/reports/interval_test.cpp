/*
 * Checks UpdateBigTimeAt: relative periods (mode 1 days, 2 months, 3 years, with n counting back)
 * resolved against a given today, month rounding of fixed and relative ranges, the idempotence of
 * that rounding, and the clamping of extreme counts to the calendar.
 */
#include "logs/reports/interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "util/dates.h"

namespace vondrel::logs {
namespace {

using util::BigTime;
using util::EncodeDate;

// Builds an interval with all off, zero ends and a relative mode; the ends are what
// UpdateBigTimeAt fills in.
BigTime Relative(uint8_t mode, int32_t n) { return BigTime{0, 0, 0, mode, n}; }

TEST(UpdateBigTime, RelativePeriodsCountBackFromToday) {
  // For days, from is today minus n, so 30 days from 15 Mar 2009 reaches 13 Feb, and 360 days from
  // 31 Dec 2024 (a leap year) reaches 6 Jan. For months and years, n counts whole periods back and
  // the range covers exactly that period, so 14 months before March 2009 is January 2008.
  const struct {
    const char* name;
    uint8_t mode;
    int32_t n;
    double today, from, to;
  } cases[] = {
      {"30 days, not a leap year", 1, 30, EncodeDate(2009, 3, 15), EncodeDate(2009, 2, 13), EncodeDate(2009, 3, 15)},
      {"360 days", 1, 360, EncodeDate(2024, 12, 31), EncodeDate(2024, 1, 6), EncodeDate(2024, 12, 31)},
      {"current month", 2, 0, EncodeDate(2009, 3, 15), EncodeDate(2009, 3, 1), EncodeDate(2009, 3, 31)},
      {"previous month, 28 days", 2, 1, EncodeDate(2009, 3, 15), EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 28)},
      {"previous month, 29 days", 2, 1, EncodeDate(2008, 3, 15), EncodeDate(2008, 2, 1), EncodeDate(2008, 2, 29)},
      {"previous month over the year end", 2, 1, EncodeDate(2009, 1, 31), EncodeDate(2008, 12, 1),
       EncodeDate(2008, 12, 31)},
      {"fourteen months back", 2, 14, EncodeDate(2009, 3, 15), EncodeDate(2008, 1, 1), EncodeDate(2008, 1, 31)},
      {"current year", 3, 0, EncodeDate(2009, 3, 15), EncodeDate(2009, 1, 1), EncodeDate(2009, 12, 31)},
      {"previous year", 3, 1, EncodeDate(2009, 1, 1), EncodeDate(2008, 1, 1), EncodeDate(2008, 12, 31)},
  };
  for (const auto& c : cases) {
    BigTime t = Relative(c.mode, c.n);
    // The time of day of today plays no part.
    UpdateBigTimeAt(t, false, c.today + 0.75);
    EXPECT_EQ(t.from, c.from) << c.name;
    EXPECT_EQ(t.to, c.to) << c.name;
    // The relative setting itself is kept, so the same interval can be resolved again against
    // another today.
    EXPECT_EQ(t.mode, c.mode) << c.name;
    EXPECT_EQ(t.n, c.n) << c.name;
  }
}

TEST(UpdateBigTime, FixedRangeStaysUnlessRoundedToMonths) {
  // A fixed range (mode 0) stays as it is without rounding. With rounding, both ends drop to the
  // first of their month, time of day included, so 15 Dec 2008 at noon becomes 1 Dec 2008.
  BigTime t{0, EncodeDate(2008, 12, 15) + 0.5, EncodeDate(2009, 3, 10), 0, 7};
  const BigTime before = t;
  UpdateBigTimeAt(t, false, EncodeDate(2020, 6, 6));
  EXPECT_EQ(t, before);
  UpdateBigTimeAt(t, true, EncodeDate(2020, 6, 6));
  EXPECT_EQ(t.from, EncodeDate(2008, 12, 1));
  EXPECT_EQ(t.to, EncodeDate(2009, 3, 1));
}

// 90 days back from 15 Mar 2009 is 15 Dec 2008; rounding gives 1 Dec 2008 to 1 Mar 2009. The four
// month files from December to March then pass CheckBigTime, while November and April fail.
TEST(UpdateBigTime, ReadIntervalOfNinetyDaysCoversWholeMonthFiles) {
  BigTime t = Relative(1, 90);
  UpdateBigTimeAt(t, true, EncodeDate(2009, 3, 15));
  EXPECT_EQ(t.from, EncodeDate(2008, 12, 1));
  EXPECT_EQ(t.to, EncodeDate(2009, 3, 1));
  // A month file is known by the first day of its month.
  EXPECT_FALSE(util::CheckBigTime(t, EncodeDate(2008, 11, 1)));
  const double read[] = {EncodeDate(2008, 12, 1), EncodeDate(2009, 1, 1), EncodeDate(2009, 2, 1),
                         EncodeDate(2009, 3, 1)};
  for (double month : read) EXPECT_TRUE(util::CheckBigTime(t, month));
  EXPECT_FALSE(util::CheckBigTime(t, EncodeDate(2009, 4, 1)));
  // Rounding again changes nothing.
  const BigTime once = t;
  UpdateBigTimeAt(t, true, EncodeDate(2009, 3, 15));
  EXPECT_EQ(t, once);
}

// Counts at the int32 limits, and far beyond any real span, must not push the ends before year 1
// or after year 9999.
TEST(UpdateBigTime, StoredGarbageStaysWithinTheCalendar) {
  const double today = EncodeDate(2009, 3, 15);
  const double first = EncodeDate(1, 1, 1), last = EncodeDate(9999, 12, 31);
  for (uint8_t mode : {1, 2, 3}) {
    for (int32_t n : {std::numeric_limits<int32_t>::min(), -5000000, 5000000, std::numeric_limits<int32_t>::max()}) {
      BigTime t = Relative(mode, n);
      UpdateBigTimeAt(t, true, today);
      EXPECT_GE(t.from, first) << int{mode} << " " << n;
      EXPECT_LE(t.to, last) << int{mode} << " " << n;
    }
  }
  // An unknown mode keeps its range; ends that are not dates are left alone.
  BigTime odd{0, std::numeric_limits<double>::quiet_NaN(), 1e300, 9, 1};
  UpdateBigTimeAt(odd, true, today);
  EXPECT_TRUE(std::isnan(odd.from));
  EXPECT_EQ(odd.to, 1e300);
}

}  // namespace
}  // namespace vondrel::logs
