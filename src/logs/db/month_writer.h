// The open month of a processing run: its day statistics and index in
// memory, its visitor records streamed to the month file in steps of
// kAreaFlushBytes (so memory does not grow with the month), and the
// statistics, index and trailer written when the month closes. One thread at
// a time.
#pragma once
#include <cstdint>
#include <string>

#include "logs/classify/country.h"
#include "logs/db/day_data.h"
#include "logs/classify/referer.h"
#include "logs/db/visitor.h"

namespace vondrel::logs {

// Visitor records are written to the month file once this many are pending.
inline constexpr size_t kAreaFlushBytes = 1u << 20;

class MonthWriter {
 public:
  // folder: the site's folder with its trailing "/". countries may be null
  // (every visitor then has the unknown country).
  MonthWriter(std::string folder, const CountryTable* countries);
  ~MonthWriter();  // abandons a month still open
  MonthWriter(const MonthWriter&) = delete;
  MonthWriter& operator=(const MonthWriter&) = delete;

  bool IsOpen() const { return open_; }
  double month() const { return month_; }
  // First day of the month after the open month.
  double nextMonth() const { return nextMonth_; }

  // Opens the month of date: an existing valid month file keeps its visitors,
  // index and statistics and is continued; otherwise the month starts empty.
  void Open(double date);
  // Adds the visitor (classified by Load2IP) to the day statistics of its
  // firstTime, numbers it (firstRow) and appends its record and index entry.
  void Add(TVisitor& v);
  // Writes the rest of the month file: visitor records, statistics, index,
  // trailer. Returns false when the file cannot be written; the month file is
  // then put back as it was before Open (removed when it did not exist).
  // Closes the month either way.
  bool Close();
  // Closes the month without finishing it (a cancelled run): the month file
  // is put back as it was before Open, or removed when it did not exist.
  void Abandon();

  int64_t visitorsWritten() const { return visitorsWritten_; }
  int32_t monthsWritten() const { return monthsWritten_; }
  const TMonthDays& days() const { return days_; }

 private:
  std::string folder_;
  const CountryTable* countries_;
  bool open_ = false;
  double month_ = 0, nextMonth_ = 0;
  bool WriteArea();
  void PutBack();

  std::string path_;
  int fd_ = -1;             // the month file, opened at the first write
  bool failed_ = false;     // a write failed: the month cannot be finished
  uint32_t baseBytes_ = 0;  // visitor bytes in the file before Open
  uint32_t written_ = 0;    // visitor bytes of this run already in the file
  uint32_t visitors_ = 0, rows_ = 0;
  std::string area_;        // visitor records not yet written
  std::string index_;       // the whole index
  std::string oldTail_;     // a continued file's bytes from A on, to put back
  TMonthDays days_;
  int64_t visitorsWritten_ = 0;
  int32_t monthsWritten_ = 0;
};

// First day of the month of a date, and of the month after it.
double MonthStart(double date);
double NextMonthStart(double date);

}  // namespace vondrel::logs
