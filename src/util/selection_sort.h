// The list order of a selection sort that swaps the first smallest later key
// into each position when it is strictly smaller, computed in n log n. The
// mail and client lists are kept in this order. Pure; any thread.
#pragma once
#include <cstdint>
#include <vector>

namespace vondrel::util {

// Reorders `list` and `keys` together (keys[i] is the key of list[i]). A NaN
// key is never smaller than another and nothing is smaller than it: it is
// never taken, and a position holding one is skipped. Equal keys may change
// their order, as the quadratic sort does.
void SelectionSortByKey(std::vector<int32_t>& list, std::vector<double>& keys);

}  // namespace vondrel::util
