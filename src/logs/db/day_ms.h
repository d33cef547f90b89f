// Milliseconds of a non-negative day fraction, rounded half away from zero
// as std::llround rounds them (and DecodeDateTime with it), without the
// library call: hits and requests take one each. Pure; any thread.
#pragma once
#include <cmath>
#include <cstdint>

namespace vondrel::logs {

// For 0 <= days < 2^52 / 86400000 the result equals std::llround(days *
// 86400000.0): below 2^52 the fraction of a double is exact, so comparing it
// with one half decides as llround does. Other values go to llround.
inline int64_t DayFractionToMs(double days) {
  const double x = days * 86400000.0;
  if (!(x >= 0 && x < 4503599627370496.0)) return std::llround(x);
  const int64_t whole = static_cast<int64_t>(x);
  return whole + (x - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

}  // namespace vondrel::logs
