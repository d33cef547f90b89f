#include "logs/db/month_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "logs/classify/file_type.h"
#include "logs/classify/ip_address.h"
#include "logs/db/month_file.h"
#include "logs/parse/read_at.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

constexpr size_t kIndexStep = 256u << 10;
constexpr std::string_view kCookiePrefix = "GET /Cookie_";
// An existing month is continued only while its counts leave room to grow.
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

}  // namespace

double MonthStart(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return util::EncodeDate(p.year, p.month, 1);
}

double NextMonthStart(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return p.month == 12 ? util::EncodeDate(p.year + 1, 1, 1) : util::EncodeDate(p.year, p.month + 1, 1);
}

MonthWriter::MonthWriter(std::string folder, const CountryTable* countries)
    : folder_(std::move(folder)), countries_(countries) {}

MonthWriter::~MonthWriter() { Abandon(); }

void MonthWriter::Open(double date) {
  open_ = true;
  failed_ = false;
  month_ = MonthStart(date);
  nextMonth_ = NextMonthStart(date);
  path_ = folder_ + MonthFileName(month_);
  baseBytes_ = written_ = visitors_ = rows_ = 0;
  area_.clear();
  index_.clear();
  oldTail_.clear();
  ResetDays(days_);
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  MonthTrailer t;
  char trailer[kMonthTrailerSize];
  if (::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(kMonthTrailerSize) &&
      ReadAt(fd, trailer, kMonthTrailerSize, st.st_size - kMonthTrailerSize) &&
      ParseMonthTrailer(std::string_view(trailer, kMonthTrailerSize),
                        static_cast<uint64_t>(st.st_size), t) &&
      t.rows < kContinueLimit && t.visitors < kContinueLimit) {
    // Statistics, index and trailer: read back now, overwritten by the new
    // visitor records, put back when the month is abandoned.
    std::string tail(static_cast<size_t>(st.st_size - t.visitorBytes), '\0');
    if (ReadAt(fd, tail.data(), tail.size(), t.visitorBytes)) {
      const std::string_view view = tail;
      ReadStatistics(view.substr(0, t.statisticsBytes), days_, true);
      index_.assign(view.substr(t.statisticsBytes, size_t{t.visitors} * kIndexEntrySize));
      oldTail_ = std::move(tail);
      baseBytes_ = t.visitorBytes;
      visitors_ = t.visitors;
      rows_ = t.rows;
    }
  }
  ::close(fd);
}

// Appends the pending visitor records to the file, opening it first.
bool MonthWriter::WriteArea() {
  if (failed_) return false;
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      failed_ = true;
      return false;
    }
  }
  if (!PwriteAll(fd_, area_.data(), area_.size(), off_t{baseBytes_} + written_)) {
    failed_ = true;
    return false;
  }
  written_ += static_cast<uint32_t>(area_.size());
  area_.clear();
  return true;
}

// Undoes this month's writes: a continued file gets its old tail back, a new
// one goes.
void MonthWriter::PutBack() {
  if (fd_ < 0) return;
  if (oldTail_.empty()) {
    ::close(fd_);
    ::unlink(path_.c_str());
  } else {
    if (PwriteAll(fd_, oldTail_.data(), oldTail_.size(), baseBytes_))
      (void)!::ftruncate(fd_, off_t{baseBytes_} + static_cast<off_t>(oldTail_.size()));
    ::close(fd_);
  }
  fd_ = -1;
}

void MonthWriter::Abandon() {
  if (!open_) return;
  open_ = false;
  PutBack();
}

void MonthWriter::Add(TVisitor& v) {
  const util::DateParts p = util::DecodeDateTime(v.firstTime);
  TDays& d = days_[static_cast<size_t>(p.day - 1)];
  int64_t traffic = 0;
  for (const TVisitorRequest& r : v.requests) traffic += r.totalBytes;
  d.traffic += traffic;
  d.visitorHours[p.hour].amount += traffic;
  if (v.counted) {
    d.visitors += 1;
    d.visitorHours[p.hour].count += 1;
  }
  const uint8_t country = countries_ ? IPToCountry(*countries_, IPFromBytes(v.ip)) : kUnknownCountry;
  AddDayData(d.countries, true, {}, country, {}, 0, traffic);
  for (const TVisitorRequest& r : v.requests) {
    if (r.extension.empty() || r.text.starts_with(kCookiePrefix)) continue;
    AddDayData(d.pages, false, r.pagePath, 0, r.extension, static_cast<int16_t>(r.status),
               r.totalBytes);
    THourStat& h = d.pageHours[util::DecodeDateTime(r.firstTime).hour];
    h.count += 1;
    h.amount += r.totalBytes;
  }
  for (const TVisitorReferer& r : v.referers) {
    if (r.engine >= 0)
      AddDayData(d.searches, false, r.text, 0, {}, static_cast<int16_t>(r.engine), traffic);
    else
      AddDayData(d.referers, false, r.text, 0, {}, 0, traffic);
  }
  for (const TVisitorUserAgent& u : v.userAgents) AddDayData(d.agents, false, u.text, 0, {}, 0, traffic);

  v.firstRow = static_cast<int32_t>(rows_);
  rows_ += static_cast<uint32_t>(v.rowCount);
  visitors_ += 1;
  const size_t offset = size_t{baseBytes_} + written_ + area_.size();
  if (area_.capacity() < kAreaFlushBytes) area_.reserve(kAreaFlushBytes + (64u << 10));
  AppendVisitorRecord(area_, v);
  if (area_.size() >= kAreaFlushBytes) WriteArea();
  Reserve(index_, kIndexEntrySize, kIndexStep);
  AppendIndexEntry(index_, static_cast<uint32_t>(offset), v.firstRow);
  ++visitorsWritten_;
}

bool MonthWriter::Close() {
  if (!open_) return true;
  open_ = false;
  for (TDays& d : days_)
    for (size_t i = 0; i < d.pages.count(); ++i)
      d.pages[i].numericKey = StrToFileType(d.pages[i].second, true).type;
  // The rest of the visitor records, then statistics (a day at a time, so the
  // block is never whole in memory), index and trailer.
  MonthTrailer t;
  const auto end = [this] { return off_t{baseBytes_} + written_ + static_cast<off_t>(area_.size()); };
  t.visitorBytes = static_cast<uint32_t>(end());
  area_.append(kStatisticsHeader3);
  for (const TDays& d : days_) {
    AppendDayRecord(area_, d);
    if (area_.size() >= kAreaFlushBytes) WriteArea();
  }
  t.statisticsBytes = static_cast<uint32_t>(end() - t.visitorBytes);
  t.visitors = visitors_;
  t.rows = rows_;
  t.month = month_;
  bool ok = WriteArea();
  // The index goes out through the write buffer without a copy (the closed
  // month needs it no more).
  area_.swap(index_);
  ok = ok && WriteArea();
  area_.swap(index_);
  AppendMonthTrailer(area_, t);
  ok = ok && WriteArea() && ::ftruncate(fd_, end()) == 0;
  if (!ok) {
    PutBack();
    return false;
  }
  ok = ::close(fd_) == 0;
  fd_ = -1;
  if (ok) ++monthsWritten_;
  return ok;
}

}  // namespace vondrel::logs
