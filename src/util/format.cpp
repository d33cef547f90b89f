/*
 * Turns numbers, byte counts, durations and day counts into display texts and parts. FloatToStr2
 * does the rounding, padding and grouping that FloatToStr2S, SizeToStr, SizeToStr2 and TimeToStr2
 * build on, while GroupDigits groups whole counts. Apart from GroupDigits and TimeToHMS, results
 * depend on decimalSeparator, sizeUnit or interfaceLanguage as read at each call.
 */
#include "util/format.h"

#include <cmath>
#include <cstdio>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::util {

std::string FloatToStr2(int decimals, double value) {
  // A whole value under negative decimals takes no places, so 3 gives "3" but 3.001 gives "3,00".
  if (decimals < 0 && value == std::trunc(value)) decimals = 0;
  const int n = decimals < 0 ? -decimals : decimals;
  double scale = 1;
  for (int i = 0; i < n; ++i) scale *= 10;
  // nearbyint follows the current rounding mode, by default halves to even: 2.5 with 0 places
  // gives 2, and 0.25 with 1 place gives 2.
  const double m = std::nearbyint(value * scale);
  if (!std::isfinite(m)) return "0";

  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(m));
  std::string digits(buf);
  // Pads to at least n digits so a value below 1 keeps all its fraction digits: 5 with n=2 becomes
  // "05".
  if (static_cast<int>(digits.size()) < n) digits.insert(0, static_cast<size_t>(n) - digits.size(), '0');

  // Built from the right: n fraction digits, the separator, then the integer
  // digits with a space before every further group of three.
  std::string out;
  const int len = static_cast<int>(digits.size());
  for (int k = 0; k < len; ++k) {  // k: digits already taken from the right
    const char d = digits[static_cast<size_t>(len - 1 - k)];
    if (n > 0 && k == n) out += decimalSeparator;
    if (k > n && (k - n) % 3 == 0) out += ' ';
    out += d;
  }
  // When every digit is a fraction digit, the separator goes last; reversed, it leads and gets a
  // "0", so "05" gives "0,05".
  if (n > 0 && len == n) out += decimalSeparator;
  std::string text(out.rbegin(), out.rend());
  if (!text.empty() && text[0] == decimalSeparator) text.insert(0, "0");
  // Tests the rounded number, not the input: -0.4 rounds to -0.0, which is not below zero, so no
  // sign.
  if (m < 0) text.insert(0, "-");
  if (text.empty()) text = "0";
  return text;
}

std::string FloatToStr2S(int decimals, double value) {
  std::string s = FloatToStr2(decimals, value);
  return s == FloatToStr2(decimals, 0) ? std::string() : s;
}

std::string GroupDigits(int64_t value) {
  // Negating in unsigned arithmetic lets INT64_MIN give its magnitude without overflow.
  uint64_t u = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(u);
  std::string out;
  const size_t len = digits.size();
  for (size_t i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string SizeToStr(int64_t bytes) {
  if (sizeUnit == 1) return GroupDigits(bytes) + "  Byte";
  if (sizeUnit == 1024) return FloatToStr2(0, static_cast<double>(bytes) / 1024) + "  KB";
  // Any other sizeUnit divides and is labelled MB; zero or below falls back to 1048576.
  const double unit = sizeUnit > 0 ? static_cast<double>(sizeUnit) : 1048576.0;
  return FloatToStr2(0, static_cast<double>(bytes) / unit) + "  MB";
}

std::string SizeToStr2(int64_t bytes) {
  const double b = static_cast<double>(bytes);
  // 419430.4 is 0.4 x 1048576. With -2 places, whole megabytes lose the fraction: 1048576 gives "1
  // MB" and 1572864 gives "1,50 MB".
  if (b > 419430.4) return FloatToStr2(-2, b / 1048576) + " MB";
  if (bytes <= 1024) return GroupDigits(bytes) + " Byte";
  return FloatToStr2(0, b / 1024) + " KB";
}

std::string TimeToStr2(double milliseconds) {
  const bool english = interfaceLanguage == 1;
  if (milliseconds < 1000) {
    // Whole milliseconds with their unit, never the raw double.
    const double ms = milliseconds > 0 ? std::round(milliseconds) : 0;
    return GroupDigits(static_cast<int64_t>(ms)) + (english ? " ms" : RU(" мс"));
  }
  double s = milliseconds / 1000;
  const bool minutes = s >= 60;
  if (minutes) s /= 60;
  if (english) return FloatToStr2(1, s) + (minutes ? " minutes" : " seconds");
  std::string unit = minutes ? RU(" минут") : RU(" секунд");
  const double whole = std::trunc(s);
  // Only the last digit of the whole part picks the ending, so 11 seconds take the ending of 1.
  // The 1e18 limit keeps the int64 cast in range.
  const int d = whole < 1e18 ? static_cast<int>(static_cast<int64_t>(whole) % 10) : 0;
  if (d == 1) unit += RU("а");
  else if (d >= 2 && d <= 4) unit += RU("ы");
  return FloatToStr2(1, s) + unit;
}

HMS TimeToHMS(double time) {
  DateParts p = DecodeDateTime(time);
  return HMS{static_cast<uint8_t>(p.hour), static_cast<uint8_t>(p.minute), static_cast<uint8_t>(p.second)};
}

}  // namespace vondrel::util
