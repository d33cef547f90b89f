// The program's own number, size and duration formats. Pure functions that
// read the program-wide decimalSeparator and sizeUnit; any thread.
// Results are cp1251 texts.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::util {

// `value` with |decimals| places after decimalSeparator and a single space
// between groups of three integer digits ("1 234,50"). A negative `decimals`
// means |decimals| places, or none when the value is a whole number.
// value x 10^places is rounded halves to even; "-" only when that rounded
// number is negative, so -0.4 with no places is "0". A non-finite value gives "0".
std::string FloatToStr2(int decimals, double value);
// FloatToStr2, but "" when the text equals FloatToStr2(decimals, 0).
std::string FloatToStr2S(int decimals, double value);
// Decimal digits grouped by three from the right with a single space ("1 234 567");
// a negative number gets "-" in front.
std::string GroupDigits(int64_t value);

// A size in the unit of sizeUnit: 1 -> "1 234  Byte", 1024 -> "12  KB",
// otherwise bytes / sizeUnit + "  MB" (two spaces before the unit).
std::string SizeToStr(int64_t bytes);
// A size in the unit that suits it: up to 1024 bytes "1 024 Byte", up to
// 0.4 MB "12 KB", above that "0,40 MB" / "3 MB".
std::string SizeToStr2(int64_t bytes);

// A duration in milliseconds, in the interface language: below 1000 whole
// milliseconds ("271 ms", "271 мс"); otherwise seconds, or minutes from 60 s
// on, with one decimal and the unit ("3,0 seconds", "3,0 секунды",
// "1,0 минута"; the Russian ending follows the last whole digit).
std::string TimeToStr2(double milliseconds);

struct HMS {
  uint8_t hour = 0, minute = 0, second = 0;
};
// Hour, minute and second of the time-of-day fraction of a day count
// (rounded to the millisecond first).
HMS TimeToHMS(double time);

}  // namespace vondrel::util
