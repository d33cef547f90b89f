/*
 * Parses an FTP directory listing into RemoteFile entries giving a name, a size and a day, keeping
 * regular files only. Each line, with a trailing CR stripped, is tried as a Unix "ls -l" line and
 * then as a DOS-style line. Lines that fit neither form, directories and entries with an empty
 * name are dropped. Split makes views into the line without allocating and records where each
 * token ends, so the name can be taken as the whole rest of the line, spaces included.
 */
#include "net/ftp_list.h"

#include <array>
#include <charconv>

#include "util/dates.h"

namespace vondrel::net {
namespace {

constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
// Sizes are accepted up to 2 to the power of 50.
constexpr int64_t kMaxSize = int64_t{1} << 50;

struct Token {
  std::string_view text;
  size_t end = 0;  // offset just past the token in the line
};

// At most kMostTokens blank-separated tokens of a line, without allocating.
constexpr size_t kMostTokens = 9;
struct Tokens {
  std::array<Token, kMostTokens> at;
  size_t count = 0;
  size_t size() const { return count; }
  const Token& operator[](size_t i) const { return at[i]; }
  // No bounds check; Split's loop keeps count below kMostTokens before pushing.
  void push_back(const Token& t) { at[count++] = t; }
};

Tokens Split(std::string_view line, size_t most) {
  Tokens out;
  size_t i = 0;
  while (out.size() < most && out.size() < kMostTokens) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    out.push_back({line.substr(start, i - start), i});
  }
  return out;
}

bool Number(std::string_view s, int64_t& value, int64_t max) {
  // At most 18 digits always fits int64_t. The whole text must be consumed, and values must lie
  // between 0 and max.
  if (s.empty() || s.size() > 18) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && p == s.data() + s.size() && value >= 0 && value <= max;
}

int Month(std::string_view s) {
  if (s.size() != 3) return 0;
  for (int m = 0; m < 12; ++m) {
    bool same = true;
    // OR-ing with 0x20 lowercases ASCII letters, so "Mar" and "MAR" both match "mar".
    for (int k = 0; k < 3; ++k) same = same && (s[k] | 0x20) == kMonths[m][k];
    if (same) return m + 1;
  }
  return 0;
}

bool ValidDay(int year, int month, int day) {
  return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= util::DaysInMonth(year, month);
}

// The name: the rest of the line after the date, one separator skipped.
std::string_view NameAfter(std::string_view line, size_t end) {
  // Exactly one separator is skipped, so any further leading spaces stay part of the name.
  if (end < line.size()) ++end;
  return line.substr(end);
}

bool Unix(std::string_view line, double today, RemoteFile& f) {
  if (line.empty() || line[0] != '-') return false;  // regular files only
  const Tokens t = Split(line, 9);
  // Owner or group may be missing: find "size month day time-or-year".
  for (size_t m = 2; m + 2 < t.size(); ++m) {
    const int month = Month(t[m].text);
    int64_t size = 0, day = 0;
    if (!month || !Number(t[m - 1].text, size, kMaxSize) || !Number(t[m + 1].text, day, 31)) continue;
    const std::string_view when = t[m + 2].text;
    int64_t year = 0;
    // A time instead of a year means a date within the past year. The current year is taken unless
    // that date lies more than a day after today: on 5 January 2010, "Dec 30 14:00" gives 30
    // December 2009.
    if (when.size() == 5 && when[2] == ':') {
      const util::DateParts now = util::DecodeDateTime(today);
      year = now.year;
      if (ValidDay(static_cast<int>(year), month, static_cast<int>(day)) &&
          util::EncodeDate(static_cast<int>(year), month, static_cast<int>(day)) > today + 1)
        --year;
    } else if (!Number(when, year, 9999)) {
      continue;
    }
    if (!ValidDay(static_cast<int>(year), month, static_cast<int>(day))) continue;
    f.name = std::string(NameAfter(line, t[m + 2].end));
    f.size = size;
    f.date = util::EncodeDate(static_cast<int>(year), month, static_cast<int>(day));
    return true;
  }
  return false;
}

bool Dos(std::string_view line, RemoteFile& f) {
  const Tokens t = Split(line, 3);
  if (t.size() < 3) return false;
  const std::string_view d = t[0].text;  // MM-DD-YY or MM-DD-YYYY
  int64_t month = 0, day = 0, year = 0;
  if ((d.size() != 8 && d.size() != 10) || d[2] != '-' || d[5] != '-' || !Number(d.substr(0, 2), month, 12) ||
      !Number(d.substr(3, 2), day, 31) || !Number(d.substr(6), year, 9999))
    return false;
  // A two-digit year below 70 is taken as 20xx and anything else as 19xx, so 69 gives 2069 and 70
  // gives 1970.
  if (d.size() == 8) year += year < 70 ? 2000 : 1900;
  const std::string_view time = t[1].text;
  // Only the shape is checked (at least five characters with a colon at position 2), so "03:15PM"
  // is accepted.
  if (time.size() < 5 || time[2] != ':') return false;
  int64_t size = 0;
  if (!Number(t[2].text, size, kMaxSize)) return false;  // "<DIR>" and the like
  if (!ValidDay(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day))) return false;
  f.name = std::string(NameAfter(line, t[2].end));
  f.size = size;
  f.date = util::EncodeDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
  return true;
}

}  // namespace

std::vector<RemoteFile> ParseFtpList(std::string_view listing, double today) {
  std::vector<RemoteFile> files;
  while (!listing.empty()) {
    size_t eol = listing.find('\n');
    std::string_view line = listing.substr(0, eol);
    // The last line is handled even without a closing newline.
    listing = eol == std::string_view::npos ? std::string_view() : listing.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    RemoteFile f;
    // The Unix form is tried first, and each parser fills f only when it succeeds.
    if ((Unix(line, today, f) || Dos(line, f)) && !f.name.empty()) files.push_back(std::move(f));
  }
  return files;
}

}  // namespace vondrel::net
