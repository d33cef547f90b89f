#include "logs/db/day_ms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace vondrel::logs {
namespace {

// Equal to llround over the day fractions of time stamps, at the half
// milliseconds, next to them, and beyond the range it computes itself.
TEST(DayFractionToMs, EqualsLlround) {
  const double ms = 1.0 / 86400000.0;
  const double cases[] = {0.0,
                          0.5 * ms,
                          std::nextafter(0.5 * ms, 0.0),
                          std::nextafter(0.5 * ms, 1.0),
                          1.5 * ms,
                          0.25,
                          13.0 / 24 + 0.4999 * ms,
                          std::nextafter(1.0, 0.0),
                          1.0,
                          1e7,
                          1e9,
                          -0.5 * ms,
                          -0.25};
  for (double d : cases) EXPECT_EQ(DayFractionToMs(d), std::llround(d * 86400000.0)) << d;
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 100000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    // Whole seconds as log lines have them, and arbitrary fractions.
    const double d = i % 2 ? static_cast<double>(seed % 86400) / 86400.0
                           : static_cast<double>(seed >> 11) / 9007199254740992.0;
    ASSERT_EQ(DayFractionToMs(d), std::llround(d * 86400000.0)) << d;
  }
}

}  // namespace
}  // namespace vondrel::logs
