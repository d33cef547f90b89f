// The site's month files opened for reading (TLogData), their global
// numbering of visitors and display rows, and the month summaries that
// reports and navigation use. Filled by ReadLogBases on the re-reading
// worker; read by the views on the interface thread once it has finished.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logs/db/day_data.h"
#include "logs/db/visitor.h"
#include "store/file_io.h"
#include "store/records.h"
#include "util/ui.h"

namespace vondrel::logs {

// An open month file, read-only. Moves, does not copy; closes its file.
struct TLogData {
  std::string path;
  store::Fd fd;
  int64_t fileSize = 0;
  int32_t visitors = 0;                   // N
  int32_t rows = 0;                       // R
  int32_t firstVisitor = 0, lastVisitor = -1;  // global visitor numbers
  int32_t firstRow = 0, lastRow = -1;          // global row numbers
  int version = 3;                        // of the statistics block: 0, 2 or 3
  double month = 0;
  uint32_t visitorBytes = 0;              // A
  uint32_t statisticsBytes = 0;           // B
};

struct TDaySummary {
  int64_t traffic = 0;
  int32_t visitors = 0;
  std::array<THourStat, 24> visitorHours{};
  std::array<THourStat, 24> pageHours{};
};

struct TMonthSummary {
  double month = 0;      // first day of the month
  double yearStart = 0;  // 1 January of its year
  int32_t days = 0;      // days in the month
  int64_t visitors = 0;  // counted visitors
  int64_t traffic = 0;
  std::array<TDaySummary, 31> day{};
};

// Everything the re-read leaves in memory, in month order.
struct LogDatabase {
  std::vector<TLogData> logData;
  std::vector<TMonthSummary> months;
  int64_t totalVisitors = 0;
  int64_t totalRows = 0;
  // Days added to the stored (server) times where log data are shown
  // (TimeCorrection); set by the re-read's owner, kept by FreeLogData. The
  // stored times stay server time.
  double timeCorrection = 0;
};

// Closes every open month file and empties the database.
void FreeLogData(LogDatabase& db);

// Index in db.logData of the file whose global visitor range (byVisitor) or
// row range contains number; -1 when none.
int FindLogData(const LogDatabase& db, int64_t number, bool byVisitor);

// Opens a month file read-only when it is valid; fills everything but the
// global numbers. Returns false (and leaves out closed) otherwise.
bool OpenLogData(const std::string& path, TLogData& out);

// Reads visitor number `local` (0-based within the file) through the index.
// Returns false for a number out of range or a damaged record.
bool ReadLogVisitor(const TLogData& file, int32_t local, TVisitor& out);

struct ReadResult {
  int32_t kept = 0;     // month files opened
  int32_t ignored = 0;  // invalid, foreign or outside the read interval
  // Names of the month files that fail the check (damaged or cut short),
  // in name order; they are among `ignored` and stay on disk as they are.
  std::vector<std::string> damaged;
  bool cancelled = false;
};

// The `seen` byte of a month-catalogue entry: what the last re-read found.
constexpr uint8_t kMonthNotSeen = 0;
constexpr uint8_t kMonthSeen = 1;
constexpr uint8_t kMonthDamaged = 2;  // the file is there and fails the check

// True for a month file's own name, "<yyyy>-<English month>.dat"; sets the
// first day of that month. Other "*.dat" names in a site folder are foreign.
bool MonthFromFileName(std::string_view name, double& month);

// The status text naming the damaged month files (cp1251, both languages).
std::string DamagedMonthsText(const std::vector<std::string>& names);

// The re-read of the site's month files (every "*.dat" of folder, the site's
// folder with its trailing "/"): keeps the valid ones inside the site's read
// interval, orders them by month, updates the month catalogue (closing every
// month that has a later one), numbers visitors and rows across the months
// and loads the month summaries. A file with a month file's name that fails
// the check is damaged: it is left on disk, listed in the result, entered in
// the catalogue as kMonthDamaged (its closed flag kept, so unlocking it lets
// processing rebuild it) and named on the status line at the end. Other
// invalid files are foreign and ignored. Resets the log view's saved position
// (viewPosition[0]) when it lies beyond the rows. Worker thread; the caller
// owns site and db for the duration.
ReadResult ReadLogBases(store::TAccounts& site, const std::string& folder, LogDatabase& db,
                        std::atomic<bool>& cancel, util::Ui& ui);

// The time correction of the site in days: its hosting profile's hours / 24,
// whether or not the profile's "Server Time Correction" box is ticked (the
// stored box has never switched the hours off). 0 when the site has no
// profile in use, or its hours lie outside 0..23.
double TimeCorrection(const std::vector<store::TDownloads>& profiles, const store::TAccounts& site);

}  // namespace vondrel::logs
