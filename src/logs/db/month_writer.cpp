#include "logs/db/month_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "logs/classify/classify_visitor.h"
#include "logs/classify/file_type.h"
#include "logs/classify/ip_address.h"
#include "logs/db/day_ms.h"
#include "logs/db/month_file.h"
#include "logs/parse/read_at.h"
#include "util/dates.h"
#include "util/saturate.h"

namespace vondrel::logs {
namespace {

constexpr size_t kIndexStep = 256u << 10;
constexpr std::string_view kCookiePrefix = "GET /Cookie_";
// A month is continued only while its counts leave room to grow.
constexpr uint32_t kContinueLimit = 1u << 30;

void Reserve(std::string& s, size_t extra, size_t step) {
  if (s.size() + extra > s.capacity()) s.reserve((s.size() + extra + step) / step * step);
}

bool PwriteAll(int fd, const char* data, size_t n, off_t at) {
  while (n > 0) {
    const ssize_t put = ::pwrite(fd, data, n, at);
    if (put <= 0) return false;
    data += put;
    n -= static_cast<size_t>(put);
    at += put;
  }
  return true;
}

// The trailer of a month file and its bytes from A on (statistics, index,
// trailer). False when the file cannot be read or is not a valid month.
bool ReadMonthTail(const std::string& path, MonthTrailer& t, std::string& tail) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  char trailer[kMonthTrailerSize];
  bool ok = ::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(kMonthTrailerSize) &&
            ReadAt(fd, trailer, kMonthTrailerSize, st.st_size - kMonthTrailerSize) &&
            ParseMonthTrailer(std::string_view(trailer, kMonthTrailerSize), static_cast<uint64_t>(st.st_size), t) &&
            t.rows < kContinueLimit && t.visitors < kContinueLimit;
  if (ok) {
    tail.resize(static_cast<size_t>(st.st_size - t.visitorBytes));
    ok = ReadAt(fd, tail.data(), tail.size(), t.visitorBytes);
  }
  ::close(fd);
  return ok;
}

// The hour DecodeDateTime reads from a day count, without its calendar part.
int HourOf(double date) {
  if (!std::isfinite(date) || std::fabs(date) > 3e6) return 0;
  int64_t ms = DayFractionToMs(date - std::floor(date));
  if (ms >= 86400000) ms -= 86400000;
  return static_cast<int>(ms / 3600000);
}

}  // namespace

double MonthStart(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return util::EncodeDate(p.year, p.month, 1);
}

double NextMonthStart(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return p.month == 12 ? util::EncodeDate(p.year + 1, 1, 1) : util::EncodeDate(p.year, p.month + 1, 1);
}

MonthWriter::MonthWriter(std::string folder, const CountryTable* countries, uint64_t bytesLimit)
    : folder_(std::move(folder)), countries_(countries), bytesLimit_(bytesLimit) {}

MonthWriter::~MonthWriter() { Abandon(); }

void MonthWriter::Open(double date) {
  open_ = true;
  month_ = MonthStart(date);
  nextMonth_ = NextMonthStart(date);
  current_ = &months_[month_];
  const bool continued = current_->finished;
  if (current_->path.empty()) current_->path = folder_ + MonthFileName(month_);
  current_->finished = false;
  path_ = current_->path + std::string(kMonthTempSuffix);
  failed_ = failedBefore_ = current_->failed;
  truncate_ = !continued;
  baseBytes_ = written_ = visitors_ = rows_ = 0;
  area_.clear();
  index_.clear();
  ResetDays(days_);
  if (!continued) return;
  // A month of this run: its statistics and index are read back, and the
  // new visitor records overwrite them from A on.
  MonthTrailer t;
  std::string tail;
  if (!ReadMonthTail(path_, t, tail)) {
    failed_ = true;
    return;
  }
  const std::string_view view = tail;
  ReadStatistics(view.substr(0, t.statisticsBytes), days_, true);
  index_.assign(view.substr(t.statisticsBytes, size_t{t.visitors} * kIndexEntrySize));
  baseBytes_ = t.visitorBytes;
  visitors_ = t.visitors;
  rows_ = t.rows;
}

// Appends the pending visitor records to the temporary, opening it first.
bool MonthWriter::WriteArea() {
  if (failed_) return false;
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate_ ? O_TRUNC : 0), 0600);
    if (fd_ < 0) {
      failed_ = true;
      return false;
    }
    truncate_ = false;
  }
  const off_t at = off_t{baseBytes_} + written_;
  if (!PwriteAll(fd_, area_.data(), area_.size(), at)) {
    failed_ = true;
    return false;
  }
  // The disk takes the bytes while the run goes on, so that the sync before
  // the renames finds little left to write. Only a hint: its failure is
  // found by that sync.
  (void)::sync_file_range(fd_, at, static_cast<off_t>(area_.size()), SYNC_FILE_RANGE_WRITE);
  written_ += static_cast<uint32_t>(area_.size());
  area_.clear();
  return true;
}

// Leaves the open month out of the run: its temporary goes.
void MonthWriter::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(path_.c_str());
  area_.clear();
  index_.clear();
  if (current_) current_->failed = true;
}

void MonthWriter::Abandon() {
  if (!open_) return;
  open_ = false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void MonthWriter::RemoveTemporaries() {
  Abandon();
  for (const auto& [month, w] : months_) ::unlink((w.path + std::string(kMonthTempSuffix)).c_str());
  months_.clear();
  current_ = nullptr;
}

void MonthWriter::Add(TVisitor& v) {
  if (failed_) return;
  const util::DateParts p = util::DecodeDateTime(v.firstTime);
  TDays& d = days_[static_cast<size_t>(p.day - 1)];
  int64_t traffic = 0;
  for (const TVisitorRequest& r : v.requests) traffic += r.totalBytes;
  d.traffic = util::AddSaturated(d.traffic, traffic);
  d.visitorHours[p.hour].amount = util::AddSaturated(d.visitorHours[p.hour].amount, traffic);
  if (v.counted) {
    d.visitors += 1;
    d.visitorHours[p.hour].count += 1;
  }
  const uint8_t country = countries_ ? HostToCountry(*countries_, IPFromBytes(v.ip), v.host) : kUnknownCountry;
  // The visitor's keys, in the order they are added to the day lists.
  lookups_.clear();
  const auto key = [&](TDayData& list, bool byNumber, std::string_view text, int32_t number,
                       std::string_view second, int16_t small, int64_t amount) {
    lookups_.push_back({&list, text, second, TDayData::KeyHash(byNumber, text, number), amount, number,
                        small, byNumber});
  };
  key(d.countries, true, {}, country, {}, 0, traffic);
  for (const TVisitorRequest& r : v.requests) {
    if (r.extension.empty() || r.text.starts_with(kCookiePrefix)) continue;
    // The page path Load2IP gives a request with an extension.
    key(d.pages, false, PagePathOfRequest(r.text), 0, r.extension, static_cast<int16_t>(r.status), r.totalBytes);
    THourStat& h = d.pageHours[HourOf(r.firstTime)];
    h.count += 1;
    h.amount = util::AddSaturated(h.amount, r.totalBytes);
  }
  for (const TVisitorReferer& r : v.referers) {
    if (r.engine >= 0)
      key(d.searches, false, r.text, 0, {}, static_cast<int16_t>(r.engine), traffic);
    else
      key(d.referers, false, r.text, 0, {}, 0, traffic);
  }
  for (const TVisitorUserAgent& u : v.userAgents) key(d.agents, false, u.text, 0, {}, 0, traffic);
  // Large day lists miss the cache at their slot, entry and key text; the
  // three steps for all keys first let those misses overlap.
  for (int step = 0; step < 3; ++step)
    for (const DayLookup& k : lookups_) k.list->Prefetch(k.hash, step);
  for (const DayLookup& k : lookups_)
    AddDayData(*k.list, k.byNumber, k.key, k.number, k.second, k.small, k.amount, k.hash);

  v.firstRow = static_cast<int32_t>(rows_);
  rows_ += static_cast<uint32_t>(v.rowCount);
  visitors_ += 1;
  const size_t offset = size_t{baseBytes_} + written_ + area_.size();
  if (area_.capacity() < kAreaFlushBytes) area_.reserve(kAreaFlushBytes + (64u << 10));
  AppendVisitorRecord(area_, v);
  if (uint64_t{baseBytes_} + written_ + area_.size() > bytesLimit_) {
    // The visitor area would pass what a 32-bit A holds.
    failed_ = true;
    if (tooLargePath_.empty()) tooLargePath_ = current_->path;
    return;
  }
  if (area_.size() >= kAreaFlushBytes) WriteArea();
  Reserve(index_, kIndexEntrySize, kIndexStep);
  AppendIndexEntry(index_, static_cast<uint32_t>(offset), v.firstRow);
  ++visitorsWritten_;
}

bool MonthWriter::Close() {
  if (!open_) return true;
  open_ = false;
  if (failed_) {
    // Said once: a month that failed before takes nothing more, quietly.
    Drop();
    return failedBefore_;
  }
  for (TDays& d : days_)
    for (size_t i = 0; i < d.pages.count(); ++i)
      d.pages[i].numericKey = StrToFileType(d.pages[i].second, true).type;
  // The rest of the visitor records, then statistics (a day at a time, so the
  // block is never whole in memory), index and trailer.
  MonthTrailer t;
  const auto end = [this] { return uint64_t{baseBytes_} + written_ + area_.size(); };
  const uint64_t a = end();
  area_.append(kStatisticsHeader3);
  bool ok = true;
  for (const TDays& d : days_) {
    AppendDayRecord(area_, d);
    if (end() - a > bytesLimit_) break;
    if (area_.size() >= kAreaFlushBytes) ok = WriteArea() && ok;
  }
  if (end() - a > bytesLimit_) {
    if (tooLargePath_.empty()) tooLargePath_ = current_->path;
    Drop();
    return false;
  }
  t.visitorBytes = static_cast<uint32_t>(a);
  t.statisticsBytes = static_cast<uint32_t>(end() - a);
  t.visitors = visitors_;
  t.rows = rows_;
  t.month = month_;
  ok = WriteArea() && ok;
  // The index goes out through the write buffer without a copy (the closed
  // month needs it no more).
  area_.swap(index_);
  ok = ok && WriteArea();
  area_.swap(index_);
  AppendMonthTrailer(area_, t);
  ok = ok && WriteArea() && ::ftruncate(fd_, static_cast<off_t>(end())) == 0;
  ok = ok && ::close(fd_) == 0;
  fd_ = -1;
  if (!ok) {
    Drop();
    return false;
  }
  current_->finished = true;
  return true;
}

bool MonthWriter::Commit(const std::function<bool()>& afterRename) {
  Abandon();
  bool ok = true;
  // Every temporary reaches the disk before the first month file changes.
  for (auto& [month, w] : months_) {
    if (!w.finished || w.failed) continue;
    const int fd = ::open((w.path + std::string(kMonthTempSuffix)).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      ok = false;
      w.failed = true;
      ::unlink((w.path + std::string(kMonthTempSuffix)).c_str());
    }
    if (fd >= 0) ::close(fd);
  }
  for (auto& [month, w] : months_) {
    if (!w.finished || w.failed) continue;
    if (::rename((w.path + std::string(kMonthTempSuffix)).c_str(), w.path.c_str()) != 0) {
      ok = false;
      ::unlink((w.path + std::string(kMonthTempSuffix)).c_str());
      continue;
    }
    ++monthsWritten_;
    if (afterRename && afterRename()) return ok;
  }
  const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  months_.clear();
  current_ = nullptr;
  return ok;
}

int RemoveStaleMonthTemporaries(const std::string& folder) {
  int removed = 0;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  const std::string suffix = ".dat" + std::string(kMonthTempSuffix);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    // "<year>-<Month>.dat.new": digits, a dash, letters.
    if (!name.ends_with(suffix)) continue;
    const std::string_view stem = name.substr(0, name.size() - suffix.size());
    const size_t dash = stem.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == stem.size()) continue;
    bool shaped = true;
    for (size_t i = 0; i < stem.size(); ++i)
      if (i < dash ? !std::isdigit(static_cast<unsigned char>(stem[i]))
                   : i > dash && !std::isalpha(static_cast<unsigned char>(stem[i])))
        shaped = false;
    if (shaped && ::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace vondrel::logs
