/*
 * Opens a site's month files and builds the in-memory database from them. ReadLogBases lists the
 * folder's "*.dat" names in sorted order and opens each through OpenLogData. It keeps those inside
 * the read interval and orders them by month, cutting the months that would push the global totals
 * past 32 bits. It then updates the site's month catalogue, gives each file its global visitor and
 * row range and loads one TMonthSummary per month. FindLogData and ReadLogVisitor work on the
 * result: the first maps a global number to a file, the second reads one record through that
 * file's index.
 */
#include "logs/db/log_data.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "logs/db/log_catalogue.h"
#include "logs/db/month_file.h"
#include "logs/db/month_writer.h"
#include "logs/parse/read_at.h"
#include "util/big_time.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using util::chooseText;

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Names come back sorted, so files are visited, and damaged ones listed, in name order. A folder
// that cannot be opened gives no names.
std::vector<std::string> DatFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.size() > 4 && name.ends_with(".dat")) names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Day d of days lands in s.day[d], so the 5th of the month is index 4. The month's visitors and
// traffic are the sums over its days.
void Summarise(const TMonthDays& days, double month, TMonthSummary& s) {
  const util::DateParts p = util::DecodeDateTime(month);
  s.month = month;
  s.yearStart = util::EncodeDate(p.year, 1, 1);
  s.days = util::DaysInMonth(p.year, p.month);
  s.visitors = s.traffic = 0;
  for (size_t d = 0; d < days.size(); ++d) {
    TDaySummary& out = s.day[d];
    out.traffic = days[d].traffic;
    out.visitors = days[d].visitors;
    out.visitorHours = days[d].visitorHours;
    out.pageHours = days[d].pageHours;
    s.traffic += out.traffic;
    s.visitors += out.visitors;
  }
}

struct DamagedMonth {
  std::string name;
  double month = 0;
  int64_t size = 0;
};

// 0 for a file that cannot be stat'ed; this becomes the size of a damaged entry in the catalogue.
int64_t FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

}  // namespace

bool MonthFromFileName(std::string_view name, double& month) {
  // "2024-January.dat": four digits, "-", the English name, ".dat".
  if (name.size() < 5 + 3 + 4 || name[4] != '-' || !name.ends_with(".dat")) return false;
  int year = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    year = year * 10 + (name[i] - '0');
  }
  const std::string_view monthName = name.substr(5, name.size() - 5 - 4);
  for (int m = 1; m <= 12; ++m)
    if (monthName == util::MonthNameEn(m) && year >= 1) {
      month = util::EncodeDate(year, m, 1);
      return true;
    }
  return false;
}

std::string DamagedMonthsText(const std::vector<std::string>& names) {
  std::string list;
  // Names are joined with ", ", so {"a.dat", "b.dat"} becomes "a.dat, b.dat" after the text in the
  // chosen language.
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  return chooseText(RU("Повреждённые лог базы (оставлены как есть): "), "Damaged log data (left as they are): ") +
         list;
}

void FreeLogData(LogDatabase& db) {
  db.logData.clear();
  db.months.clear();
  db.totalVisitors = db.totalRows = 0;
}

double TimeCorrection(const std::vector<store::TDownloads>& profiles, const store::TAccounts& site) {
  // The index check rejects -1 (no profile) as well as an index past the list.
  if (site.hostingIndex < 0 || static_cast<size_t>(site.hostingIndex) >= profiles.size()) return 0;
  const store::TDownloads& p = profiles[static_cast<size_t>(site.hostingIndex)];
  if (!p.inUse || p.correctionHours < 0 || p.correctionHours > 23) return 0;
  // Example: correctionHours 3 gives 3 / 24 = 0.125 days.
  return p.correctionHours / 24.0;
}

int FindLogData(const LogDatabase& db, int64_t number, bool byVisitor) {
  // Ranges ascend with the index; the last file whose start is <= number.
  size_t lo = 0, hi = db.logData.size();
  // firsts ascend with the index, so after the loop lo is the count of files whose first number is
  // <= number.
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const TLogData& d = db.logData[mid];
    if ((byVisitor ? d.firstVisitor : d.firstRow) <= number) lo = mid + 1;
    else hi = mid;
  }
  // Example: ranges [0..4], [5..4] (a month with no visitors), [5..9]. For 5, lo is 3 and file 2
  // contains it. If the last file were the empty one, 5 would skip it and then stop at [0..4],
  // giving -1.
  for (size_t i = lo; i-- > 0;) {
    const TLogData& d = db.logData[i];
    const int64_t first = byVisitor ? d.firstVisitor : d.firstRow;
    const int64_t last = byVisitor ? d.lastVisitor : d.lastRow;
    if (number >= first && number <= last) return static_cast<int>(i);
    if (last >= first) break;  // an empty range does not hide an earlier file
  }
  return -1;
}

// Validation starts from the end. The trailer is the last kMonthTrailerSize bytes and is checked
// against the file size, so a file no longer than the trailer fails. out is assigned only once
// every check has passed.
bool OpenLogData(const std::string& path, TLogData& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  TLogData d;
  d.fd.Reset(fd);
  d.path = path;
  struct stat st;
  char trailer[kMonthTrailerSize];
  MonthTrailer t;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size <= static_cast<off_t>(kMonthTrailerSize) ||
      !ReadAt(fd, trailer, kMonthTrailerSize, st.st_size - kMonthTrailerSize) ||
      !ParseMonthTrailer(std::string_view(trailer, kMonthTrailerSize),
                         static_cast<uint64_t>(st.st_size), t))
    return false;  // d closes the file
  d.fileSize = st.st_size;
  d.visitors = static_cast<int32_t>(t.visitors);
  d.rows = static_cast<int32_t>(t.rows);
  d.month = t.month;
  d.visitorBytes = t.visitorBytes;
  d.statisticsBytes = t.statisticsBytes;
  char head[kStatisticsHeaderSize];
  // The statistics block begins at offset visitorBytes, and its header decides the version. A
  // block too short to hold a header, or an unreadable one, counts as version 0.
  d.version = t.statisticsBytes >= kStatisticsHeaderSize &&
                      ReadAt(fd, head, kStatisticsHeaderSize, t.visitorBytes)
                  ? StatisticsVersion(std::string_view(head, kStatisticsHeaderSize))
                  : 0;
  out = std::move(d);
  return true;
}

bool ReadLogVisitor(const TLogData& file, int32_t local, TVisitor& out) {
  if (!file.fd.valid() || local < 0 || local >= file.visitors) return false;
  // The index follows the visitor and statistics blocks. Entry local starts local *
  // kIndexEntrySize bytes into it and holds the record's offset in its first four bytes and
  // firstRow in the next four.
  const off_t indexAt = off_t{file.visitorBytes} + file.statisticsBytes;
  char entry[2 * kIndexEntrySize];
  // Reading two entries at once yields the next record's offset, which ends this record. The last
  // visitor's record runs to the end of the visitor block.
  const bool hasNext = local + 1 < file.visitors;
  if (!ReadAt(file.fd.get(), entry, hasNext ? 2 * kIndexEntrySize : kIndexEntrySize,
                indexAt + off_t{local} * static_cast<off_t>(kIndexEntrySize)))
    return false;
  uint32_t offset, next = file.visitorBytes;
  int32_t firstRow;
  std::memcpy(&offset, entry, 4);
  std::memcpy(&firstRow, entry + 4, 4);
  if (hasNext) {
    std::memcpy(&next, entry + kIndexEntrySize, 4);
    // A next offset that is not past offset, or that lies beyond the block, is replaced by the
    // block end. Once the check below passes, next - offset is positive.
    if (next <= offset || next > file.visitorBytes) next = file.visitorBytes;
  }
  if (offset >= file.visitorBytes) return false;
  std::string bytes(next - offset, '\0');
  if (!ReadAt(file.fd.get(), bytes.data(), bytes.size(), offset)) return false;
  // Only version 3 records are read with the host string; older formats carry none.
  if (!ReadVisitorRecord(bytes, file.version == 3, out)) return false;
  out.firstRow = firstRow;
  return true;
}

ReadResult ReadLogBases(store::TAccounts& site, const std::string& folder, LogDatabase& db,
                        std::atomic<bool>& cancel, util::Ui& ui) {
  ReadResult result;
  FreeLogData(db);
  std::vector<DamagedMonth> damaged;
  // A cancel is checked before each file and returns at once. The database is then partly filled
  // and the catalogue is untouched.
  for (const std::string& name : DatFiles(folder)) {
    if (cancel.load(std::memory_order_relaxed)) {
      result.cancelled = true;
      return result;
    }
    ui.SetStatus(chooseText(RU("Предзагрузка баз: "), "Preloading data: ") + name);
    TLogData d;
    const bool valid = OpenLogData(folder + name, d);
    // A valid month outside the read interval is only ignored. Its descriptor closes when d goes
    // out of scope.
    if (valid && util::CheckBigTime(site.readInterval, d.month)) {
      db.logData.push_back(std::move(d));
      ++result.kept;
      continue;
    }
    ++result.ignored;
    double month = 0;
    // A file is damaged only when it fails to open and still has a month file's name. "notes.dat"
    // or "2024-Marchx.dat" are just ignored and never reach the catalogue.
    if (!valid && MonthFromFileName(name, month)) {
      damaged.push_back({name, month, FileSize(folder + name)});
      result.damaged.push_back(name);
    }
  }
  ui.SetStatus(chooseText(RU("Сортировка баз..."), "Sorting log data... "));
  // The sort is stable, so two files of the same month keep their name order.
  std::stable_sort(db.logData.begin(), db.logData.end(),
                   [](const TLogData& a, const TLogData& b) { return a.month < b.month; });

  // Global numbers are signed 32-bit: months beyond that are left out.
  int64_t visitorSum = 0, rowSum = 0;
  // When the running sum first exceeds INT32_MAX at index i, file i and every later one are cut
  // and moved from kept to ignored.
  for (size_t i = 0; i < db.logData.size(); ++i) {
    visitorSum += db.logData[i].visitors;
    rowSum += db.logData[i].rows;
    if (visitorSum > INT32_MAX || rowSum > INT32_MAX) {
      result.ignored += static_cast<int32_t>(db.logData.size() - i);
      result.kept -= static_cast<int32_t>(db.logData.size() - i);
      db.logData.resize(i);
      break;
    }
  }

  // Month catalogue.
  for (store::TLogFile2& e : site.logBases) e.seen = kMonthNotSeen;
  // Looks up the entry by exact path, appending one when absent, and overwrites seen, size and
  // date. active is never written here, so a damaged closed month keeps its lock.
  auto entry = [&](const std::string& path, int64_t size, double month, uint8_t seen) {
    auto it = std::find_if(site.logBases.begin(), site.logBases.end(),
                           [&](const store::TLogFile2& e) { return e.path == path; });
    if (it == site.logBases.end()) {
      site.logBases.emplace_back();
      it = site.logBases.end() - 1;
    }
    it->seen = seen;
    it->path = path;
    it->fileSize = size;
    it->date = month;
  };
  for (const TLogData& d : db.logData) entry(d.path, d.fileSize, d.month, kMonthSeen);
  for (const DamagedMonth& d : damaged) entry(folder + d.name, d.size, d.month, kMonthDamaged);
  std::erase_if(site.logBases,
                [](const store::TLogFile2& e) { return !e.seen && !Exists(e.path); });
  // Without refresh this only drops empty and repeated paths and puts the newest month first.
  SortLogFile2(site.logBases, false);
  // A month closes when a later one exists; a month still in the future (a
  // log line with a wrong far date) closes nothing, or the site's real
  // current month would be dropped from every later run.
  const double nextMonth = NextMonthStart(util::Now());
  // Example: entries for January, February and a stray month years ahead. latest becomes February,
  // January closes, and February and the stray entry stay open.
  double latest = 0;
  for (const store::TLogFile2& e : site.logBases)
    if (e.date < nextMonth) latest = std::max(latest, e.date);
  // active is only ever raised, so a month already closed stays closed.
  for (store::TLogFile2& e : site.logBases)
    if (!e.active && e.date < latest) e.active = 1;

  // Global numbering.
  int64_t visitors = 0, rows = 0;
  // Example: months of 3 and 2 visitors get [0..2] and [3..4], with totalVisitors 5. A month with
  // no visitors gets lastVisitor = firstVisitor - 1, an empty range.
  for (TLogData& d : db.logData) {
    d.firstVisitor = static_cast<int32_t>(visitors);
    d.lastVisitor = static_cast<int32_t>(visitors + d.visitors - 1);
    d.firstRow = static_cast<int32_t>(rows);
    d.lastRow = static_cast<int32_t>(rows + d.rows - 1);
    visitors += d.visitors;
    rows += d.rows;
  }
  db.totalVisitors = visitors;
  db.totalRows = rows;
  // A saved position more than one past the row count falls back to 0.
  if (site.viewPosition[0] > rows + 1) site.viewPosition[0] = 0;

  // Month summaries.
  ui.StartBar(static_cast<int64_t>(db.logData.size()));
  TMonthDays days;
  std::string block;
  // A cancel stops this loop with the numbering already complete. months may then hold fewer
  // entries than logData.
  for (size_t i = 0; i < db.logData.size(); ++i) {
    if (cancel.load(std::memory_order_relaxed)) {
      result.cancelled = true;
      break;
    }
    const TLogData& d = db.logData[i];
    ui.SetStatus(chooseText(RU("Загрузка лог базы: "), "Loading log data: ") +
                 util::FormatDateTime("mm.yyyy", d.month));
    // A failed read gives the month empty days rather than dropping it, so months stays aligned
    // index by index with logData.
    block.resize(d.statisticsBytes);
    if (ReadAt(d.fd.get(), block.data(), block.size(), d.visitorBytes))
      ReadStatistics(block, days, false);
    else
      ResetDays(days);
    Summarise(days, d.month, db.months.emplace_back());
    ui.SetBar(static_cast<int64_t>(i + 1));
  }
  // The last status names the damaged files, or clears the line when there are none.
  ui.SetStatus(result.damaged.empty() ? std::string() : DamagedMonthsText(result.damaged));
  ui.EndBar();
  return result;
}

}  // namespace vondrel::logs
