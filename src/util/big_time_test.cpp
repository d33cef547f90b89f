/*
 * Checks BigTimeToStr and CheckBigTime on intervals built by Range, which clears `all` because a
 * default BigTime means all time. ScopedLanguage sets the interface language for one block, so the
 * all-time text can be checked in each language.
 */
#include "util/big_time.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

BigTime Range(double from, double to) {
  BigTime t;
  t.all = 0;
  t.from = from;
  t.to = to;
  return t;
}

TEST(BigTimeText, AllTimeWhateverTheRangeHolds) {
  BigTime t = Range(EncodeDate(2005, 1, 3), EncodeDate(2005, 12, 31));
  t.all = 1;
  {
    // Language 1 gives the English text. Language 0 gives the cp1251 Russian text, which is
    // converted to UTF-8 for the comparison.
    ScopedLanguage lang(1);
    EXPECT_EQ(BigTimeToStr(t, 0), "All time");
  }
  {
    ScopedLanguage lang(0);
    EXPECT_EQ(Cp1251ToUtf8(BigTimeToStr(t, 1)), "Весь диапазон");
  }
  t.all = 7;  // any nonzero byte
  ScopedLanguage lang(1);
  EXPECT_EQ(BigTimeToStr(t, 2), "All time");
}

TEST(BigTimeText, StylesFormatBothEnds) {
  // The from end carries 10:00, which every date pattern drops; style 3 shows two-digit years.
  const BigTime t = Range(EncodeDateTime(2005, 1, 3, 10, 0, 0), EncodeDate(2006, 12, 31));
  const struct {
    int style;
    const char* text;
  } cases[] = {
      {0, "03.01.2005 - 31.12.2006"},
      {1, "01.2005 - 12.2006"},
      {2, "2005 - 2006"},
      {3, "01.05 - 12.06"},
      {9, "03.01.2005 - 31.12.2006"},  // unknown styles write full dates
  };
  for (const auto& c : cases) EXPECT_EQ(BigTimeToStr(t, c.style), c.text) << c.style;
}

TEST(BigTimeCheck, BothEndsIncludedOnFullDateTimes) {
  const double from = EncodeDate(2005, 1, 1);
  // to carries noon, so a later time on the same last day falls outside: the bounds are compared
  // as full date-time values, not as days.
  const double to = EncodeDateTime(2005, 1, 31, 12, 0, 0);
  const BigTime t = Range(from, to);
  const struct {
    double date;
    bool inside;
  } cases[] = {
      {from, true},
      {to, true},
      {EncodeDate(2005, 1, 15), true},
      {from - 1.0 / 86400, false},
      {EncodeDateTime(2005, 1, 31, 12, 0, 1), false},  // same day, later than `to`
      {EncodeDate(2004, 12, 31), false},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckBigTime(t, c.date), c.inside) << c.date;

  BigTime all = t;
  all.all = 1;
  EXPECT_TRUE(CheckBigTime(all, 0));
  EXPECT_TRUE(CheckBigTime(all, EncodeDate(2030, 1, 1)));
}

}  // namespace
}  // namespace vondrel::util
