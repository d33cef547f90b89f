/*
 * Table-driven checks of the conversions: each integer text goes through all four StrToIntE
 * variants against its own expected values, and float texts are read under
 * ScopedDecimalSeparator(',') and then ('.').
 */
#include "util/convert.h"

#include <gtest/gtest.h>

#include <string>

#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

struct IntCase {
  std::string text;
  // Expected results in that order, so one row shows how each variant reports the same invalid
  // text.
  int32_t e, e2, ez, eb;  // StrToIntE, StrToIntE2, StrToIntEZ, StrToIntEB
};

TEST(Convert, IntegerConversionsGiveTheirFixedErrorValues) {
  // Rows cover blanks before and after the digits, lone signs and prefixes, both hex prefixes, and
  // the edges of the decimal and hex ranges.
  const IntCase cases[] = {
      {"", 0, -1, 1000, 0},
      {"abc", 0, -1, 1000, 0},
      {"12x", 0, -1, 1000, 0},
      {"123", 123, 123, 123, 123},
      {"  42", 42, 42, 42, 42},
      {"42 ", 0, -1, 1000, 0},  // trailing blanks are not part of a number
      {"-7", -7, -7, -7, -7},
      {"+7", 7, 7, 7, 7},
      {"-", 0, -1, 1000, 0},
      {" ", 0, -1, 1000, 0},
      {"300", 300, 300, 300, 255},
      {"255", 255, 255, 255, 255},
      {"-5", -5, -5, -5, -5},  // limited to at most 255, no lower limit
      {"$FF", 255, 255, 255, 255},
      {"$ff", 255, 255, 255, 255},
      {"$", 0, -1, 1000, 0},
      {"$1G", 0, -1, 1000, 0},
      {"0x10", 16, 16, 16, 16},
      {"$FFFFFFFF", -1, -1, -1, -1},
      {"$100000000", 0, -1, 1000, 0},
      {"2147483647", 2147483647, 2147483647, 2147483647, 255},
      {"2147483648", 0, -1, 1000, 0},
      {"-2147483648", INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {"-2147483649", 0, -1, 1000, 0},
      {"99999999999999999999", 0, -1, 1000, 0},
      {"1.5", 0, -1, 1000, 0},
      {"007", 7, 7, 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToIntE(c.text), c.e) << "'" << c.text << "'";
    EXPECT_EQ(StrToIntE2(c.text), c.e2) << "'" << c.text << "'";
    EXPECT_EQ(StrToIntEZ(c.text), c.ez) << "'" << c.text << "'";
    EXPECT_EQ(StrToIntEB(c.text), c.eb) << "'" << c.text << "'";
  }
}

struct FloatCase {
  std::string text;
  float value;
};

TEST(Convert, FloatWithCommaSeparatorReadsBothMarksOnce) {
  ScopedDecimalSeparator sep(',');
  // With ',' as separator, "1,234.5" fails too: the '.' becomes a second ',', which ends the
  // number early and leaves text behind.
  const FloatCase cases[] = {
      {"1.5", 1.5f},     {"1,5", 1.5f},   {"1.234.5", 0},  // only the first '.' becomes ','
      {"1,234.5", 0},    {"", 0},         {"abc", 0},     {"-2,25", -2.25f},
      {" 3 ", 3},        {"1e3", 1000},   {",5", 0.5f},   {"5,", 5},
      {"1 000", 0},      {"+4.5", 4.5f},  {"1,5x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloatE(c.text), c.value) << "'" << c.text << "'";
}

TEST(Convert, FloatWithPointSeparator) {
  ScopedDecimalSeparator sep('.');
  // "1e-400" underflows in from_chars and gives 0, and "-0" yields negative zero, which EXPECT_EQ
  // treats as equal to 0.
  const FloatCase cases[] = {
      {"1,5", 1.5f}, {"1.5", 1.5f}, {"1,234.5", 0},  {"1.234,5", 0}, {"1e", 0}, {"e5", 0},
      {".", 0},      {"1e-2", 0.01f}, {"1E+2", 100}, {"1e400", 0},   {"1e39", 0},  // beyond float
      {"inf", 0},    {"nan", 0},    {"1e-400", 0},  {"-0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloatE(c.text), c.value) << "'" << c.text << "'";
}

TEST(Convert, FloatResultIsRoundedToSinglePrecision) {
  ScopedDecimalSeparator sep(',');
  float f = StrToFloatE("0,1");
  EXPECT_EQ(f, 0.1f);
  // 0.1 has no exact binary form, so the nearest float and the nearest double differ.
  EXPECT_NE(static_cast<double>(f), 0.1);
  // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to 16777216.
  EXPECT_EQ(StrToFloatE("16777217"), 16777216.0f);
  EXPECT_EQ(StrToFloatE("1234,56"), 1234.56f);
}

}  // namespace
}  // namespace vondrel::util
