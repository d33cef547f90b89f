// The interval record: all time, a fixed range, or a range relative to today.
// Its 32-byte stored form: offset 0 all, 8 from, 16 to, 24 mode, 28 n
// (filler bytes written as zeros, ignored when read).
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::util {

struct BigTime {
  uint8_t all = 1;      // nonzero: no limit, the range is ignored
  double from = 0;      // first day (day count)
  double to = 0;        // last day (day count)
  uint8_t mode = 0;     // 0 fixed, 1 last n days, 2 a month, 3 a year
  int32_t n = 0;        // mode 1: days; modes 2, 3: 0 current, 1 previous
  bool operator==(const BigTime&) const = default;
};

constexpr int kBigTimeSize = 32;
void BigTimeToBytes(const BigTime& t, unsigned char out[kBigTimeSize]);
BigTime BigTimeFromBytes(const unsigned char in[kBigTimeSize]);

// The interval as text: "Весь диапазон" / "All time" (by interfaceLanguage,
// cp1251) when `all` is set, else from + " - " + to in the pattern of the
// style: 0 "dd.mm.yyyy", 1 "mm.yyyy", 2 "yyyy", 3 "mm.yy" (any other style: 0).
std::string BigTimeToStr(const BigTime& interval, int style);
// True when `all` is set or from <= date <= to (full date-time values).
bool CheckBigTime(const BigTime& interval, double date);

}  // namespace vondrel::util
