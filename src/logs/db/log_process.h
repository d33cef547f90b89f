// Processing of a site's access logs into its month files: all active log
// files are read at once, their lines merged by time, grouped into visitors
// and written to the month of each visitor. Every month the run writes is
// built anew beside its month file and replaces it only when the run ends
// well; closed months (month-file catalogue entries marked active) are never
// touched. Runs on one worker thread; the caller owns the site record for the
// duration of the run.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "logs/classify/country.h"
#include "logs/parse/unpack.h"
#include "store/records.h"
#include "util/ui.h"

namespace vondrel::logs {

// Points of a run where a test may stop it as if the process were killed.
enum class RunPoint {
  kMonthClose,    // a month is about to be closed (its temporary finished)
  kMonthOpen,     // a month is about to be opened
  kRenamesStart,  // every temporary is finished, none renamed yet
  kRename,        // a temporary has just been renamed over its month file
};

// The settings that processing reads, filled by the caller.
struct LogOptions {
  std::string logFolder;          // "Log files" folder, with its trailing "/"
  bool smartCounter = true;       // a visitor counts only after requesting a page
  bool noRobotCounter = true;     // visitors with a robot user agent do not count
  bool hideSmallPictures = false;
  int64_t smallPictureBytes = 0;
  const CountryTable* countries = nullptr;  // null: every country unknown
  // Month files written on a second thread while the logs are read on; the
  // files are the same either way.
  bool writerThread = true;
  // Log lines parsed on a thread of their own ahead of the merge; the files
  // are the same either way. Only where a third core runs it: on two cores
  // the parser costs more in handing lines across than it saves.
  bool parserThread = std::thread::hardware_concurrency() >= 3;
  // Unpacks a gzip-compressed log into folder (UnPackFile): the unpacked
  // file, a damaged archive's readable part, or a failure. When not set,
  // logs are read as they are.
  std::function<UnpackResult(const std::string& path, const std::string& folder)> unpack;
  // The largest visitor area or statistics block of a month file: its
  // offsets are 32-bit. Tests lower it.
  uint64_t monthBytesLimit = 0xFFFFFFFFull;
  // Tests: asked at each RunPoint (on the thread that writes the months);
  // true ends the run there and leaves everything on disk as a killed
  // process would (result: cancelled).
  std::function<bool(RunPoint)> interruptAt;
};

struct ProcessResult {
  bool folderError = false;   // the site folder could not be created; nothing done
  bool cancelled = false;
  int32_t readers = 0;        // log files opened
  int32_t skipped = 0;        // of them, wholly inside closed months
  int64_t lines = 0;          // lines merged into visitors
  int64_t skippedLines = 0;   // lines left out: their month is closed
  int64_t visitors = 0;
  int32_t monthsWritten = 0;
  bool writeFailed = false;   // a month file could not be written
  double elapsedMs = 0;
  std::string unpackErrors;   // UnpackMessage + "\r" per failed or damaged archive
  // Active log files of the catalogue that are missing or could not be read
  // (wholly or in part); the run went on without them.
  std::vector<std::string> unreadableLogs;
  // The month file that would have passed the 32-bit offsets; the run
  // stopped there, that month kept its old file, the months finished before
  // it were written. "" when none.
  std::string monthTooLarge;
  std::string status;         // the status line the run ended with
};

// What the user must be told after a run, one problem a line ("\r"
// separated, interface language): the unpack messages, each log file that
// was missing or unreadable, a month too large for the format. "" when none.
std::string RunProblems(const ProcessResult& result);

// The site's folder under the log folder, with its trailing "/".
std::string SiteFolder(const store::TAccounts& site, const LogOptions& options);

// The whole processing run: reads, merges, groups and writes (see
// log_process.cpp); the caller has freed its LogDatabase first and saves the
// catalogues only after the run. Each month the run writes goes to
// "<month file>.new" and is renamed over its month file when the run ends
// well. Updates the site's log-file catalogue. Shows progress through ui. On
// cancellation it stops reading, removes its temporaries and leaves every
// month file and the catalogue as they were. Never throws; failures are in
// the result.
ProcessResult ProcessLogs(store::TAccounts& site, const LogOptions& options,
                          std::atomic<bool>& cancel, util::Ui& ui);

}  // namespace vondrel::logs
