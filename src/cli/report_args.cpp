/*
 * Parses the interval options shared by the report commands and turns them into a util::BigTime.
 * Each command's argument loop offers every argument to Take, which only stores the raw values.
 * After the loop, Apply checks the combination and writes the interval. Number and Lower are
 * helpers that the commands also use.
 */
#include "cli/report_args.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "logs/reports/interval.h"
#include "util/dates.h"

namespace vondrel::cli {
namespace {

// The trailing %c makes sscanf return 4 when anything follows the day, so only exactly three
// fields pass. A day beyond the month's length is refused through DaysInMonth.
bool ParseDate(const std::string& s, double& date) {
  int y, m, d;
  char tail;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || y < 1 || m < 1 || m > 12 || d < 1 ||
      d > util::DaysInMonth(y, m))
    return false;
  date = util::EncodeDate(y, m, d);
  return true;
}

}  // namespace

long Number(const std::string& s, long max) {
  // The nine-digit limit keeps strtol inside a long. "007" gives 7, while "", "-1" and "1e3" give
  // -1.
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  const long v = std::strtol(s.c_str(), nullptr, 10);
  return v <= max ? v : -1;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int IntervalArgs::Take(const std::vector<std::string>& args, size_t& i, std::string& error) {
  const std::string& a = args[i];
  // The lambda moves `i` past the value it takes, so the caller's loop skips that value.
  auto value = [&](std::string& out) {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
  };
  std::string v;
  if (a == "--from") {
    if (!value(from)) return error = "--from needs a date", -1;
  } else if (a == "--to") {
    if (!value(to)) return error = "--to needs a date", -1;
  } else if (a == "--last") {
    // --last must be 1..100000, and the assignment happens inside the test.
    if (!value(v) || (last = Number(v, 100000)) < 1) return error = "--last needs a number of days", -1;
  } else if (a == "--all") {
    all = true;
  } else {
    return 0;
  }
  return 1;
}

bool IntervalArgs::Apply(util::BigTime& interval, std::string& error) const {
  if (from.empty() != to.empty()) return error = "--from and --to go together", false;
  // The flags are counted as integers, so two interval forms given together make the sum 2 and are
  // refused.
  if ((!from.empty()) + (last > 0) + all > 1) return error = "give one interval only", false;
  if (all) {
    interval.all = 1;
  } else if (last > 0) {
    // --last starts from a fresh BigTime with n days, and UpdateBigTime computes the actual
    // bounds.
    interval = util::BigTime{};
    interval.all = 0;
    interval.mode = 1;
    interval.n = static_cast<int32_t>(last);
    logs::UpdateBigTime(interval, false);
  } else if (!from.empty()) {
    interval = util::BigTime{};
    interval.all = 0;
    // Both dates must parse and `from` must not come after `to`. Equal dates give a one-day
    // interval.
    if (!ParseDate(from, interval.from) || !ParseDate(to, interval.to) || interval.from > interval.to)
      return error = "--from and --to need dates YYYY-MM-DD in order", false;
  }
  return true;
}

}  // namespace vondrel::cli
