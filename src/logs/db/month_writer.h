// The months of a processing run. Each month the run writes goes to a
// temporary file beside its month file ("<month file>.new", owner-only):
// its day statistics and index in memory, its visitor records streamed to
// the temporary in steps of kAreaFlushBytes (so memory does not grow with
// the month), and the statistics, index and trailer written when the month
// closes. One month is open at a time; a month closed earlier in the run is
// continued from its temporary when a later visitor belongs to it. Month
// files on disk are never continued and never touched until Commit renames
// the finished temporaries over them. One thread at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "logs/classify/country.h"
#include "logs/db/day_data.h"
#include "logs/classify/referer.h"
#include "logs/db/visitor.h"

namespace vondrel::logs {

// Visitor records are written to the month file once this many are pending.
inline constexpr size_t kAreaFlushBytes = 1u << 20;
// The month file keeps its offsets in 32 bits: the visitor area (A) and the
// statistics block (B) may not pass this.
inline constexpr uint64_t kMonthBytesLimit = 0xFFFFFFFFull;
// What the temporary of a month file is called after it.
inline constexpr std::string_view kMonthTempSuffix = ".new";

class MonthWriter {
 public:
  // folder: the site's folder with its trailing "/". countries may be null
  // (every visitor then has the unknown country). bytesLimit: the largest A
  // or B a month may reach (tests lower it).
  MonthWriter(std::string folder, const CountryTable* countries,
              uint64_t bytesLimit = kMonthBytesLimit);
  ~MonthWriter();  // abandons a month still open
  MonthWriter(const MonthWriter&) = delete;
  MonthWriter& operator=(const MonthWriter&) = delete;

  bool IsOpen() const { return open_; }
  double month() const { return month_; }
  // First day of the month after the open month.
  double nextMonth() const { return nextMonth_; }

  // Opens the month of date: one closed earlier in this run is continued from
  // its temporary; any other starts empty (whatever is on disk).
  void Open(double date);
  // Adds the visitor (classified by Load2IP) to the day statistics of its
  // firstTime, numbers it (firstRow) and appends its record and index entry.
  // A month that failed or grew too large takes nothing more.
  void Add(TVisitor& v);
  // Writes the rest of the temporary: visitor records, statistics, index,
  // trailer. Returns false when it cannot be written or the month grew too
  // large; the temporary is then removed and the month is left out of the
  // run (its month file stays as it was). Closes the month either way.
  bool Close();
  // Closes the open month without finishing it; its temporary stays as it is.
  void Abandon();
  // Removes the temporaries of every month of this run (a cancelled run).
  void RemoveTemporaries();
  // Makes every finished temporary durable and renames it over its month
  // file, oldest month first, then syncs the folder. afterRename (may be
  // empty) is asked after each rename whether to stop there (tests). Returns
  // false when a temporary could not be synced or renamed; the months done
  // until then are kept.
  bool Commit(const std::function<bool()>& afterRename);

  // True once a month would have grown past bytesLimit; tooLargePath() is
  // its month file.
  bool tooLarge() const { return !tooLargePath_.empty(); }
  const std::string& tooLargePath() const { return tooLargePath_; }
  int64_t visitorsWritten() const { return visitorsWritten_; }
  int32_t monthsWritten() const { return monthsWritten_; }
  const TMonthDays& days() const { return days_; }

 private:
  // A month this run has opened: its month file, whether its temporary is
  // finished, and whether it failed (left out of the run).
  struct Written {
    std::string path;
    bool finished = false;
    bool failed = false;
  };
  bool WriteArea();
  void Drop();

  std::string folder_;
  const CountryTable* countries_;
  uint64_t bytesLimit_;
  bool open_ = false;
  double month_ = 0, nextMonth_ = 0;
  std::map<double, Written> months_;  // by month date
  Written* current_ = nullptr;

  std::string path_;        // the open month's temporary
  int fd_ = -1;             // the temporary, opened at the first write
  bool truncate_ = false;   // a month new to this run: the temporary starts empty
  bool failed_ = false;     // a write failed or the month grew too large
  bool failedBefore_ = false;  // the month had failed when it was opened
  uint32_t baseBytes_ = 0;  // visitor bytes of the temporary when continued
  uint32_t written_ = 0;    // visitor bytes of this opening already in the file
  uint32_t visitors_ = 0, rows_ = 0;
  std::string area_;        // visitor records not yet written
  std::string index_;       // the whole index
  TMonthDays days_;
  // One visitor's additions to the day lists (Add).
  struct DayLookup {
    TDayData* list;
    std::string_view key, second;
    uint64_t hash;
    int64_t amount;
    int32_t number;
    int16_t small;
    bool byNumber;
  };
  std::vector<DayLookup> lookups_;
  std::string tooLargePath_;
  int64_t visitorsWritten_ = 0;
  int32_t monthsWritten_ = 0;
};

// First day of the month of a date, and of the month after it.
double MonthStart(double date);
double NextMonthStart(double date);

// Removes temporaries of month files ("<year>-<Month>.dat.new") left in the
// site folder by a run that was killed. Returns how many went.
int RemoveStaleMonthTemporaries(const std::string& folder);

}  // namespace vondrel::logs
