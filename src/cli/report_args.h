// The options the report commands share: the period, the interval (--from
// and --to, --last, --all) and their parsing. Main thread.
#pragma once
#include <string>
#include <vector>

#include "util/big_time.h"

namespace vondrel::cli {

// A whole number 0..max, or -1.
long Number(const std::string& s, long max);
std::string Lower(std::string s);

// The interval options as given.
struct IntervalArgs {
  std::string from, to;
  long last = -1;
  bool all = false;
  // Takes args[i] (and its value, moving i) when it is an interval option:
  // 1 taken, 0 not an interval option, -1 a value is missing or wrong
  // (`error` says which).
  int Take(const std::vector<std::string>& args, size_t& i, std::string& error);
  // Checks the combination and applies it to `interval` (nothing given:
  // left as it is); false with `error`.
  bool Apply(util::BigTime& interval, std::string& error) const;
};

}  // namespace vondrel::cli
