// The open month of a processing run: its day statistics, its visitor records
// and index in memory, written to the month file when the month closes.
// One thread at a time.
#pragma once
#include <cstdint>
#include <string>

#include "logs/country.h"
#include "logs/day_data.h"
#include "logs/referer.h"
#include "logs/visitor.h"

namespace vondrel::logs {

class MonthWriter {
 public:
  // folder: the site's folder with its trailing "/". countries may be null
  // (every visitor then has the unknown country).
  MonthWriter(std::string folder, const CountryTable* countries);

  bool IsOpen() const { return open_; }
  double month() const { return month_; }
  // First day of the month after the open month.
  double nextMonth() const { return nextMonth_; }

  // Opens the month of date: an existing valid month file keeps its visitors,
  // index and statistics and is continued; otherwise the month starts empty.
  void Open(double date);
  // Adds the visitor to the day statistics of its firstTime, numbers it
  // (firstRow) and appends its record and index entry.
  void Add(TVisitor& v);
  // Writes the month file: visitor area, statistics, index, trailer.
  // Returns false when the file cannot be written. Closes the month either way.
  bool Close();

  int64_t visitorsWritten() const { return visitorsWritten_; }
  int32_t monthsWritten() const { return monthsWritten_; }
  const TMonthDays& days() const { return days_; }

 private:
  std::string folder_;
  const CountryTable* countries_;
  bool open_ = false;
  double month_ = 0, nextMonth_ = 0;
  std::string path_;
  uint32_t baseBytes_ = 0;  // visitor bytes already in the file
  uint32_t visitors_ = 0, rows_ = 0;
  std::string area_;        // new visitor records
  std::string index_;       // the whole index
  std::string scratch_;
  TMonthDays days_;
  TSBX sbx_;
  int64_t visitorsWritten_ = 0;
  int32_t monthsWritten_ = 0;
};

// First day of the month of a date, and of the month after it.
double MonthStart(double date);
double NextMonthStart(double date);

}  // namespace vondrel::logs
