/*
 * Reads a mail header date by fixed columns. An optional weekday prefix is cut, a one-digit day is
 * padded, and then zone, day, month, year and time are read from set positions and checked. The
 * zone comes from a signed offset or the abbreviation table, and the result is shifted by that
 * zone relative to localUtcOffset.
 */
#include "util/mail_date.h"

#include <algorithm>
#include <string>

#include "util/convert.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::util {
namespace {

struct ZoneEntry {
  std::string_view names;  // separated by "|"
  int hours;
};

constexpr ZoneEntry kZones[] = {
    {"UT|GMT|Z", 0}, {"AST|EDT", -4}, {"EST|CDT", -5}, {"CST|MDT", -6}, {"MST|PDT", -7},
    {"PST|YDT", -8}, {"YST|HDT", -9}, {"HST|BDT", -10}, {"BST", -11}, {"MSK", 3},
};

constexpr std::string_view kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of 1 or 2 digits (blanks around allowed), or -1.
int ReadSmall(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // After trimming, more than four characters or any non-digit gives -1, so "0009" still reads as
  // 9.
  if (s.empty() || s.size() > 4) return -1;
  int v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "hh:mm:ss" or "hh:mm" (blanks around allowed); false when unreadable.
bool ReadTime(std::string_view s, int& h, int& m, int& sec) {
  size_t c1 = s.find(':');
  if (c1 == std::string_view::npos) return false;
  size_t c2 = s.find(':', c1 + 1);
  h = ReadSmall(s.substr(0, c1));
  if (c2 == std::string_view::npos) {
    m = ReadSmall(s.substr(c1 + 1));
    sec = 0;
  } else {
    m = ReadSmall(s.substr(c1 + 1, c2 - c1 - 1));
    sec = ReadSmall(s.substr(c2 + 1));
  }
  return h >= 0 && h < 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60;
}

}  // namespace

bool ZoneAbbreviationMinutes(std::string_view name, int& minutes) {
  if (name.empty()) return false;
  for (const ZoneEntry& z : kZones) {
    std::string_view names = z.names;
    while (true) {
      size_t bar = names.find('|');
      // Each name is compared whole, so "G" or "T|G" match nothing.
      if (names.substr(0, bar) == name) {
        minutes = z.hours * 60;
        return true;
      }
      if (bar == std::string_view::npos) break;
      names.remove_prefix(bar + 1);
    }
  }
  return false;
}

MailDate ParseDate(std::string_view headerDate) {
  const MailDate failed;
  std::string s(headerDate);
  if (s.empty()) return failed;
  // Only five characters are cut, so "Monday, " leaves part of itself behind and shifts every
  // column.
  if (!IsDigit(s[0])) s.erase(0, std::min<size_t>(5, s.size()));
  if (s.size() < 19) return failed;
  // Pads "3 Jan" to "03 Jan" so the columns below hold for both day widths.
  if (s[1] == ' ') s = "0" + s;

  // The zone: everything after the first 21 characters.
  int zone = 0;
  std::string_view zoneText = s.size() > 21 ? std::string_view(s).substr(21) : std::string_view();
  if (!zoneText.empty() && (zoneText[0] == '+' || zoneText[0] == '-')) {
    // A sign, two hour digits, then two minute digits if present: "-0830" gives -(8 x 60 + 30) =
    // -510. "+0300 (MSK)" reads as 180 and ignores the name.
    int hours = StrToIntE(zoneText.substr(1, 2));
    int mins = zoneText.size() > 3 ? StrToIntE(zoneText.substr(3, 2)) : 0;
    zone = hours * 60 + mins;
    if (zoneText[0] == '-') zone = -zone;
  } else if (!ZoneAbbreviationMinutes(zoneText, zone)) {
    zone = 0;
  }

  // Day 1-2, month 4-6, year 8-11, time 13-20 (1-based).
  std::string_view v(s);
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (v.substr(3, 3) == kMonths[i]) month = i + 1;
  const int day = ReadSmall(v.substr(0, 2));
  int year = -1;
  {
    std::string_view y = v.substr(7, 4);
    if (y.size() == 4 && IsDigit(y[0]) && IsDigit(y[1]) && IsDigit(y[2]) && IsDigit(y[3]))
      year = (y[0] - '0') * 1000 + (y[1] - '0') * 100 + (y[2] - '0') * 10 + (y[3] - '0');
  }
  int h = 0, m = 0, sec = 0;
  // DaysInMonth rejects 30 Feb and accepts 29 Feb 2004; a year of 0000 fails year < 1.
  if (month == 0 || year < 1 || day < 1 || day > DaysInMonth(year, month) ||
      !ReadTime(v.substr(12, 8), h, m, sec))
    return failed;

  MailDate r;
  // This is the sender's offset relative to local time. For example, EST with localUtcOffset 180
  // gives -300 - 180 = -480, so 09:00 moves forward 480/1440 of a day to 17:00.
  r.zone = zone - localUtcOffset;
  r.date = EncodeDateTime(year, month, day, h, m, sec) - static_cast<double>(r.zone) / 1440;
  return r;
}

}  // namespace vondrel::util
