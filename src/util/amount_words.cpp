/*
 * Spells a money amount in Russian words. AmountToWords truncates the absolute value to whole
 * roubles, prints them as decimal digits, has NumberWords build the words in UTF-8 and converts
 * them to cp1251. It then appends the two-digit kopecks when asked and capitalizes the first
 * letter. NumberWords walks the digits left to right by place value, up to nine places, and picks
 * word forms by digit.
 */
#include "util/amount_words.h"

#include <cmath>
#include <cstdio>

#include "util/cp1251.h"

namespace vondrel::util {
namespace {

// Index = digit; entry 0 unused.
const char* const kUnits[10] = {"", "один ", "два ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ",
                                "девять "};
const char* const kTeens[10] = {"десять ",      "одиннадцать ", "двенадцать ",   "тринадцать ",
                                "четырнадцать ", "пятнадцать ",  "шестнадцать ",  "семнадцать ",
                                "восемнадцать ", "девятнадцать "};
const char* const kTens[10] = {"",          "",          "двадцать ",   "тридцать ",    "сорок ",
                               "пятьдесят ", "шестьдесят ", "семьдесят ", "восемьдесят ", "девяносто "};
const char* const kHundreds[10] = {"",        "сто ",      "двести ",   "триста ",   "четыреста ",
                                   "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};

// The words (UTF-8) of a whole number given as its decimal digits.
std::string NumberWords(const std::string& digits) {
  std::string out;
  const int len = static_cast<int>(digits.size());
  auto digit = [&](int i) { return i < len ? digits[static_cast<size_t>(i)] - '0' : -1; };
  for (int i = 0; i < len; ++i) {
    const int d = digit(i);
    // place counts from the right: in "2415" the digits sit at places 4, 3, 2, 1, giving "две
    // тысячи ", "четыреста ", then "пятнадцать " from the teen case. Zero digits add nothing, and
    // places above 9 are dropped.
    const int place = len - i;
    if (d == 0 || place > 9) continue;
    // Places 5, 6 (thousands) and 8, 9 (millions) work as places 2 and 3 with a group word.
    const char* group = place >= 8 ? "миллионов " : place >= 5 && place <= 6 ? "тысяч " : nullptr;
    switch (place) {
      case 1:
        out += kUnits[d];
        break;
      case 2:
      case 5:
      case 8:
        // A 1 in a tens place makes a single teen word from this digit and the next. For "15000",
        // kTeens[5] is followed by the thousands word, and because the next digit is skipped,
        // place 4 adds no word of its own.
        if (d == 1) {
          const int next = digit(i + 1);
          out += kTeens[next < 0 ? 0 : next];
          ++i;  // the teen word consumes the next digit
          if (group) out += group;
        } else {
          out += kTens[d];
          // A following zero is consumed here so the group word still appears. "20000" gives the
          // tens word and then "тысяч ", and place 4 is never visited.
          if (digit(i + 1) == 0) {
            if (group) out += group;
            ++i;
          }
        }
        break;
      case 3:
      case 6:
      case 9:
        out += kHundreds[d];
        // Two following zeros are consumed the same way, so "200000" gives the hundreds word
        // followed by the thousands word.
        if (digit(i + 1) == 0 && digit(i + 2) == 0) {
          if (group) out += group;
          i += 2;
        }
        break;
      case 4:
        if (d == 1) out += "одна тысяча ";
        else if (d == 2) out += "две тысячи ";
        else out += std::string(kUnits[d]) + (d <= 4 ? "тысячи " : "тысяч ");
        break;
      case 7:
        out += kUnits[d];
        out += d == 1 ? "миллион " : d <= 4 ? "миллиона " : "миллионов ";
        break;
    }
  }
  return out;
}

}  // namespace

std::string AmountToWords(bool withKopecks, float value) {
  const double v = value;
  // Zero, NaN and infinities return the fixed zero text, which includes the kopecks even when
  // withKopecks is false.
  if (v == 0 || !std::isfinite(v)) return RU("Ноль руб. 00 коп.");
  const double whole = std::trunc(std::fabs(v));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  std::string text = Utf8ToCp1251(NumberWords(buf));
  if (withKopecks) {
    // Kopecks come from the value rounded in hundredths. For example, 3.07 gives 307, then 7,
    // which prints as "07".
    const double cents = std::fmod(std::fabs(std::nearbyint(v * 100)), 100.0);
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(cents));
    text += RU("руб. ") + buf + RU(" коп.");
  }
  // The guard covers amounts under one without kopecks, whose word text is empty.
  if (!text.empty()) text[0] = UpperCp1251(text[0]);
  return text;
}

}  // namespace vondrel::util
