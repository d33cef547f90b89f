// Sums of byte counts that stop at the largest value instead of wrapping: a
// hostile log can give any number of huge sizes. Pure; any thread.
#pragma once
#include <cstdint>
#include <limits>

namespace vondrel::util {

// sum + add for non-negative add, held at INT64_MAX.
inline int64_t AddSaturated(int64_t sum, int64_t add) {
  int64_t out;
  return __builtin_add_overflow(sum, add, &out) ? std::numeric_limits<int64_t>::max() : out;
}

}  // namespace vondrel::util
