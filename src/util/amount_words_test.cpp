/*
 * Table-driven checks of AmountToWords. Each WordsCase pairs the kopecks flag and the float input
 * with the expected text in UTF-8, and Check converts the cp1251 result to UTF-8 before comparing,
 * so expectations can be typed as ordinary Russian. The tests go from the header's own examples
 * through units, teens, hundreds and the forms of thousands and millions, then to rounding,
 * truncation, the sign, non-finite values and places above hundreds of millions.
 */
#include "util/amount_words.h"

#include <gtest/gtest.h>

#include <limits>

#include "util/cp1251.h"

namespace vondrel::util {
namespace {

// One expectation; utf8 is compared with the converted result, never with the raw cp1251 bytes the
// function returns.
struct WordsCase {
  bool kopecks;
  float value;
  const char* utf8;
};

void Check(const WordsCase& c) {
  // The streamed value and flag label a failure, since the loops that call Check name no case.
  EXPECT_EQ(Cp1251ToUtf8(AmountToWords(c.kopecks, c.value)), c.utf8) << c.value << (c.kopecks ? " with kopecks" : "");
}

TEST(AmountWords, DocumentedExamplesAndZero) {
  // Zero gives the full kopecks text even when kopecks were not asked for, and negative zero
  // counts as zero.
  const WordsCase cases[] = {
      {true, 1234.50f, "Одна тысяча двести тридцать четыре руб. 50 коп."},
      {false, 3, "Три "},  // the final space stays
      {true, 0, "Ноль руб. 00 коп."},
      {false, 0, "Ноль руб. 00 коп."},
      {false, -0.0f, "Ноль руб. 00 коп."},
  };
  for (const auto& c : cases) Check(c);
}

TEST(AmountWords, UnitsTensAndHundreds) {
  // 11 to 19 each have a word of their own rather than ten plus a unit, and 110 and 115 show that
  // this still holds after a hundred.
  const WordsCase cases[] = {
      {false, 1, "Один "},          {false, 9, "Девять "},        {false, 10, "Десять "},
      {false, 11, "Одиннадцать "},  {false, 12, "Двенадцать "},   {false, 14, "Четырнадцать "},
      {false, 19, "Девятнадцать "}, {false, 20, "Двадцать "},     {false, 21, "Двадцать один "},
      {false, 40, "Сорок "},        {false, 99, "Девяносто девять "},
      {false, 100, "Сто "},         {false, 101, "Сто один "},    {false, 110, "Сто десять "},
      {false, 115, "Сто пятнадцать "}, {false, 120, "Сто двадцать "},
      {false, 200, "Двести "},      {false, 999, "Девятьсот девяносто девять "},
  };
  for (const auto& c : cases) Check(c);
}

TEST(AmountWords, Thousands) {
  // Thousands take the feminine одна and две, and the noun follows the last digit: тысяча after 1
  // or 21, тысячи after 2 to 4, тысяч after 5 to 9 and after 11 to 19.
  const WordsCase cases[] = {
      {false, 1000, "Одна тысяча "},
      {false, 1001, "Одна тысяча один "},
      {false, 2000, "Две тысячи "},
      {false, 3000, "Три тысячи "},
      {false, 4000, "Четыре тысячи "},
      {false, 5000, "Пять тысяч "},
      {false, 9999, "Девять тысяч девятьсот девяносто девять "},
      {false, 10000, "Десять тысяч "},
      {false, 11000, "Одиннадцать тысяч "},
      {false, 19500, "Девятнадцать тысяч пятьсот "},
      {false, 20000, "Двадцать тысяч "},
      {false, 21000, "Двадцать одна тысяча "},
      {false, 22000, "Двадцать две тысячи "},
      {false, 25000, "Двадцать пять тысяч "},
      {false, 100000, "Сто тысяч "},
      {false, 101000, "Сто одна тысяча "},
      {false, 100001, "Сто тысяч один "},
      {false, 110000, "Сто десять тысяч "},
      {false, 120000, "Сто двадцать тысяч "},
      {false, 999999, "Девятьсот девяносто девять тысяч девятьсот девяносто девять "},
  };
  for (const auto& c : cases) Check(c);
}

TEST(AmountWords, Millions) {
  // Millions keep the masculine один and два, unlike thousands; in 1001000 the empty
  // hundreds-of-thousands places write nothing.
  const WordsCase cases[] = {
      {false, 1000000, "Один миллион "},
      {false, 1100000, "Один миллион сто тысяч "},
      {false, 1001000, "Один миллион одна тысяча "},
      {false, 2000000, "Два миллиона "},
      {false, 4000000, "Четыре миллиона "},
      {false, 5000000, "Пять миллионов "},
      {false, 10000000, "Десять миллионов "},
      {false, 15000000, "Пятнадцать миллионов "},
      {false, 21000000, "Двадцать один миллион "},
      {false, 30000000, "Тридцать миллионов "},
      {false, 100000000, "Сто миллионов "},
      {false, 12345678, "Двенадцать миллионов триста сорок пять тысяч шестьсот семьдесят восемь "},
      // 123456789 is not a float; its nearest float is 123456792.
      {false, 123456789.0f,
       "Сто двадцать три миллиона четыреста пятьдесят шесть тысяч семьсот девяносто два "},
  };
  for (const auto& c : cases) Check(c);
}

TEST(AmountWords, KopecksAndOddValues) {
  // Kopecks come from round(value x 100), apart from the truncated whole part, so 1.999f gives one
  // ruble and the last two digits of 200, which are 00. When no whole-part words are written, the
  // capital letter falls on the unit.
  const WordsCase cases[] = {
      {true, 12.05f, "Двенадцать руб. 05 коп."},
      {true, 1, "Один руб. 00 коп."},
      {true, 0.5f, "Руб. 50 коп."},      // no whole part: the text starts with the unit
      {true, 0.125f, "Руб. 12 коп."},    // 12.5 kopecks go to the even 12
      {true, 1.999f, "Один руб. 00 коп."},  // the kopecks are the last two digits of 200
      {false, 7.9f, "Семь "},             // the whole part is truncated
      {false, -5, "Пять "},               // the sign is not written
      {true, 1e9f, "Руб. 00 коп."},       // places above hundreds of millions add nothing
      // The float 1234567936: the billions digit adds nothing.
      {true, 1234567890.0f,
       "Двести тридцать четыре миллиона пятьсот шестьдесят семь тысяч девятьсот тридцать шесть руб. 00 коп."},
      {true, std::numeric_limits<float>::quiet_NaN(), "Ноль руб. 00 коп."},
  };
  // NaN takes the zero branch, just as 0 does above.
  for (const auto& c : cases) Check(c);
}

}  // namespace
}  // namespace vondrel::util
