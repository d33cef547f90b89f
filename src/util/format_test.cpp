/*
 * Checks the formats against tables of inputs and exact texts. Each check runs under a scoped
 * separator, size unit or language, so the program-wide values are restored after the test.
 */
#include "util/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

struct FloatCase {
  int decimals;
  double value;
  std::string text;
};

TEST(Format, FloatToStr2WithCommaSeparator) {
  ScopedDecimalSeparator sep(',');
  // For example, 999.999 x 100 is 99999.9, rounded to 100000, hence "1 000,00". 1e15 shows every
  // group, and NaN and infinity fall to "0".
  const FloatCase cases[] = {
      // The documented examples.
      {2, 1234.5, "1 234,50"},
      {0, 1234567, "1 234 567"},
      {-2, 3, "3"},
      {-2, 3.456, "3,46"},
      {2, 0.05, "0,05"},
      {2, -1234.5, "-1 234,50"},
      {0, -0.4, "0"},  // rounds to zero: no sign
      // Halves go to the even neighbour.
      {0, 0.5, "0"},
      {0, 1.5, "2"},
      {0, 2.5, "2"},
      {0, -2.5, "-2"},
      {1, 0.25, "0,2"},
      {1, 0.75, "0,8"},
      // Zero, padding and grouping.
      {0, 0, "0"},
      {2, 0, "0,00"},
      {2, -0.001, "0,00"},
      {3, 0.001, "0,001"},
      {0, 999, "999"},
      {0, 1000, "1 000"},
      {0, -1000, "-1 000"},
      {0, 100000, "100 000"},
      {3, 1234567.891, "1 234 567,891"},
      {2, 999.999, "1 000,00"},
      {-2, 1, "1"},
      {-2, -7, "-7"},
      {-2, 3.001, "3,00"},
      {-1, 0.04, "0,0"},
      {0, 1e15, "1 000 000 000 000 000"},
      // Not a number of any size.
      {2, std::numeric_limits<double>::quiet_NaN(), "0"},
      {0, std::numeric_limits<double>::infinity(), "0"},
  };
  // On failure the message names the decimals and value of the row.
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStr2(c.decimals, c.value), c.text) << c.decimals << ", " << c.value;
}

TEST(Format, FloatToStr2UsesTheCurrentSeparator) {
  ScopedDecimalSeparator sep('.');
  EXPECT_EQ(FloatToStr2(2, 1234.5), "1 234.50");
  EXPECT_EQ(FloatToStr2(2, 0.05), "0.05");
  // 1234.5 has no places here, and its half goes to the even 1234.
  EXPECT_EQ(FloatToStr2(0, 1234.5), "1 234");
}

TEST(Format, FloatToStr2SIsBlankForZeroText) {
  ScopedDecimalSeparator sep(',');
  // A text is blanked only when it equals the zero text for the same decimals. Under -2 that text
  // is "0", so 0.001, shown as "0,00", stays.
  const FloatCase cases[] = {
      {2, 0.001, ""},       // formats as "0,00"
      {2, 0, ""},
      {0, 0.4, ""},
      {0, -0.4, ""},
      {2, 0.005, ""},       // halves to even: 0
      {2, 0.006, "0,01"},
      {2, 5, "5,00"},
      {-2, 0.001, "0,00"},  // the zero text of -2 decimals is "0"
      {-2, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStr2S(c.decimals, c.value), c.text) << c.decimals << ", " << c.value;
}

// INT64_MIN is the one value whose magnitude does not fit int64_t.
TEST(Format, GroupDigits) {
  const struct {
    int64_t value;
    std::string text;
  } cases[] = {
      {0, "0"},
      {5, "5"},
      {123, "123"},
      {1234, "1 234"},
      {1234567, "1 234 567"},
      {100000, "100 000"},
      {-1234, "-1 234"},
      {INT64_MIN, "-9 223 372 036 854 775 808"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupDigits(c.value), c.text) << c.value;
}

TEST(Format, SizeToStrFollowsTheSizeUnit) {
  const struct {
    int64_t unit, bytes;
    std::string text;
  } cases[] = {
      {1, 1234567, "1 234 567  Byte"},
      {1, 0, "0  Byte"},
      {1024, 2048, "2  KB"},
      {1024, 1536, "2  KB"},
      {1024, 2560, "2  KB"},  // 2.5 goes to the even 2
      {1024, 1300000, "1 270  KB"},
      {1048576, 5242880, "5  MB"},
      {1048576, 0, "0  MB"},
      {1048576, 3000000000LL, "2 861  MB"},
  };
  for (const auto& c : cases) {
    // Set inside the loop so each row has its own unit and the previous unit comes back after it.
    ScopedSizeUnit unit(c.unit);
    EXPECT_EQ(SizeToStr(c.bytes), c.text) << c.unit << ", " << c.bytes;
  }
}

TEST(Format, SizeToStr2ChoosesTheUnit) {
  ScopedDecimalSeparator sep(',');
  // Rows sit at the switch points: 1024 is the last Byte size, 419430 (409.6 KB, shown 410) the
  // last KB size, and 419431 the first MB size at "0,40".
  const struct {
    int64_t bytes;
    std::string text;
  } cases[] = {
      {0, "0 Byte"},          {1024, "1 024 Byte"}, {1025, "1 KB"},
      {419430, "410 KB"},     {419431, "0,40 MB"},  {1048576, "1 MB"},
      {1572864, "1,50 MB"},   {10485760, "10 MB"},  {5000000000LL, "4 768,37 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeToStr2(c.bytes), c.text) << c.bytes;
}

TEST(Format, TimeToStr2FollowsTheInterfaceLanguage) {
  ScopedDecimalSeparator sep(',');
  // 61000 ms is 61 s, so it is shown in minutes: 1.0166 becomes "1,0" with the ending of 1.
  // 3600000 ms is 60 minutes, with the ending of 0.
  const struct {
    double ms;
    const char* russian;
    const char* english;
  } cases[] = {
      {61000, "1,0 минута", "1,0 minutes"},
      {3000, "3,0 секунды", "3,0 seconds"},
      {500, "500 мс", "500 ms"},
      {0, "0 мс", "0 ms"},
      {-3, "0 мс", "0 ms"},
      {999, "999 мс", "999 ms"},
      {12.5, "13 мс", "13 ms"},
      {270.866922, "271 мс", "271 ms"},  // never the raw number
      {1000, "1,0 секунда", "1,0 seconds"},
      {5000, "5,0 секунд", "5,0 seconds"},
      {11000, "11,0 секунда", "11,0 seconds"},  // the ending follows the last digit only
      {20200, "20,2 секунд", "20,2 seconds"},
      {59999, "60,0 секунд", "60,0 seconds"},
      {60000, "1,0 минута", "1,0 minutes"},
      {120000, "2,0 минуты", "2,0 minutes"},
      {300000, "5,0 минут", "5,0 minutes"},
      {3600000, "60,0 минут", "60,0 minutes"},
  };
  for (const auto& c : cases) {
    {
      // The Russian check has its own block so its language is restored before the English one is
      // set. Its cp1251 result is converted to UTF-8 to match the literals.
      ScopedLanguage lang(0);
      EXPECT_EQ(Cp1251ToUtf8(TimeToStr2(c.ms)), c.russian) << c.ms;
    }
    ScopedLanguage lang(1);
    EXPECT_EQ(TimeToStr2(c.ms), c.english) << c.ms;
  }
}

TEST(Format, TimeToHMS) {
  // Times are day counts: 38352.5 is noon, and 999 ms stays within second 59 rather than reaching
  // the next minute.
  const struct {
    double time;
    int h, m, s;
  } cases[] = {
      {EncodeTime(13, 45, 30), 13, 45, 30},
      {38352.5, 12, 0, 0},
      {0, 0, 0, 0},
      {EncodeTime(23, 59, 59, 999), 23, 59, 59},
      {EncodeDateTime(2005, 1, 3, 9, 5, 7), 9, 5, 7},
  };
  for (const auto& c : cases) {
    HMS t = TimeToHMS(c.time);
    EXPECT_EQ(t.hour, c.h) << c.time;
    EXPECT_EQ(t.minute, c.m) << c.time;
    EXPECT_EQ(t.second, c.s) << c.time;
  }
}

}  // namespace
}  // namespace vondrel::util
