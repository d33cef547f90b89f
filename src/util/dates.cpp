/*
 * Converts between civil dates and day counts from 1899-12-30, with the time of day as the
 * fraction. Dates go through day counts from 1970-01-01 and are shifted by kEpochOffset.
 * DecodeDateTime splits a value into DateParts, which FormatDateTime prints. Now and
 * SystemUtcOffsetMinutes read the system clock and the local time zone.
 */
#include "util/dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace vondrel::util {
namespace {

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t DaysFromEpoch(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before. Trace for
  // 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 =
  // 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 as a day count

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

int32_t DaysFromCivil(int year, int month, int day) {
  return static_cast<int32_t>(DaysFromEpoch(year, month, day) + kEpochOffset);
}

double EncodeDate(int year, int month, int day) { return DaysFromCivil(year, month, day); }

double EncodeTime(int hour, int minute, int second, int msec) {
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, msec);
}

DateParts DecodeDateTime(double dt) {
  DateParts p;
  // Non-finite or far-out values give the default parts, 1899-12-30 00:00.
  if (!std::isfinite(dt) || std::fabs(dt) > 3e6) return p;
  // floor keeps the fraction non-negative, so -0.25 decodes as 1899-12-29 18:00.
  double whole = std::floor(dt);
  int64_t ms = std::llround((dt - whole) * 86400000.0);
  int64_t days = static_cast<int64_t>(whole);
  // A fraction that rounds to a full day, such as 0.9999999999, carries into the next day at
  // 00:00:00.000.
  if (ms >= 86400000) {
    ms -= 86400000;
    ++days;
  }
  CivilFromDays(days - kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.msec = static_cast<int>(ms % 1000);
  return p;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DayOfWeek(double dt) {
  int64_t days = static_cast<int64_t>(std::floor(dt));
  // 1899-12-30 was a Saturday (7).
  int64_t r = ((days % 7) + 7) % 7;
  // Adding 7 above keeps the remainder in 0..6 for days before 1899-12-30, where % is negative.
  // Day 0 gives (0 + 6) % 7 + 1 = 7 and day 1 gives 1.
  return static_cast<int>((r + 6) % 7) + 1;
}

double Now() {
  timespec ts{};
  // Seconds and milliseconds come from the same reading, so the millisecond part belongs to the
  // second it is added to.
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t t = ts.tv_sec;
  tm local{};
  localtime_r(&t, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

int SystemUtcOffsetMinutes() {
  time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff holds seconds east of UTC for the local time now.
  return static_cast<int>(local.tm_gmtoff / 60);
}

const char* MonthNameEn(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }
const char* MonthAbbrevEn(int month) { return month >= 1 && month <= 12 ? kMonthsShort[month - 1] : ""; }

std::string FormatDateTime(const std::string& pattern, double dt) {
  DateParts p = DecodeDateTime(dt);
  std::string out;
  char buf[16];
  size_t i = 0;
  // compare at a position near the end compares a shorter piece, so a token running past the end
  // never matches.
  auto starts = [&](const char* tok) { return pattern.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
  while (i < pattern.size()) {
    // "yyyy" is tried before "yy", so "yyy" prints the two-digit year followed by a literal 'y'.
    if (starts("yyyy")) {
      std::snprintf(buf, sizeof buf, "%04d", p.year);
      out += buf;
      i += 4;
    } else if (starts("yy")) {
      std::snprintf(buf, sizeof buf, "%02d", ((p.year % 100) + 100) % 100);
      out += buf;
      i += 2;
    } else if (starts("dd") || starts("mm") || starts("hh") || starts("nn") || starts("ss")) {
      char c = pattern[i];
      int v = c == 'd' ? p.day : c == 'm' ? p.month : c == 'h' ? p.hour : c == 'n' ? p.minute : p.second;
      std::snprintf(buf, sizeof buf, "%02d", v);
      out += buf;
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

}  // namespace vondrel::util
