// The plain selection sort of a folder list by date, kept to check
// SortMailList against (tests). Pure function; any thread.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "store/records.h"

namespace vondrel::mail {

inline void SortMailListReference(const std::vector<store::TMails>& mails, std::vector<int32_t>& list) {
  auto date = [&](int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < mails.size() ? mails[static_cast<size_t>(i)].date
                                                           : std::numeric_limits<double>::quiet_NaN();
  };
  for (size_t i = 0; i < list.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (date(list[j]) < date(list[best])) best = j;
    }
    if (best != i) std::swap(list[i], list[best]);
  }
}

}  // namespace vondrel::mail
