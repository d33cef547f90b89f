// Relative intervals brought up to date: the last n days, the current or a
// previous month or year, counted back from today. Pure functions except
// where they read the clock; any thread.
#pragma once
#include "util/big_time.h"

namespace vondrel::logs {

// Recomputes `from` and `to` of a relative interval (mode 1, 2, 3) for the
// given today (a day count; its time of day is ignored); mode 0 keeps its
// range. With toMonths both ends then move to the first day of their month
// (for every mode, so a fixed read interval also covers whole month files).
// Out-of-range amounts are clamped to years 1..9999; ends that are not dates
// (NaN, infinite, beyond year 9999) are left as they are.
void UpdateBigTimeAt(util::BigTime& interval, bool toMonths, double today);

// UpdateBigTimeAt with today from util::Now(). Fits DataLoadHooks::updateInterval.
void UpdateBigTime(util::BigTime& interval, bool toMonths);

}  // namespace vondrel::logs
