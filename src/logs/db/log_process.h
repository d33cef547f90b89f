// Processing of a site's access logs into its month files: all active log
// files are read at once, their lines merged by time, grouped into visitors
// and appended to the month of each visitor. Closed months (month-file
// catalogue entries marked active) are never touched. Runs on one worker
// thread; the caller owns the site record for the duration of the run.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "logs/classify/country.h"
#include "store/records.h"
#include "util/ui.h"

namespace vondrel::logs {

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
  // Unpacks a gzip-compressed log into folder and returns the unpacked
  // file's path, or "" on failure. When not set, logs are read as they are.
  std::function<std::string(const std::string& path, const std::string& folder)> unpack;
};

struct ProcessResult {
  bool folderError = false;   // the site folder could not be created; nothing done
  bool cancelled = false;
  int32_t readers = 0;        // log files opened
  int32_t skipped = 0;        // of them, wholly inside closed months
  int64_t lines = 0;          // lines merged into visitors
  int64_t visitors = 0;
  int32_t monthsWritten = 0;
  bool writeFailed = false;   // a month file could not be written
  double elapsedMs = 0;
  std::string unpackErrors;   // "Unpack Error: <path>\r" per failed file
};

// The site's folder under the log folder, with its trailing "/".
std::string SiteFolder(const store::TAccounts& site, const LogOptions& options);

// The whole processing run: deletes the month files that are not closed
// (the caller has freed its LogDatabase first), then reads, merges, groups
// and writes (see log_process.cpp). Updates the
// site's log-file catalogue. Shows progress through ui. On cancellation it
// stops reading, leaves the open month unwritten and the catalogue as it
// was (a month file being written is put back as it was before the run).
// Never throws; failures are in the result.
ProcessResult ProcessLogs(store::TAccounts& site, const LogOptions& options,
                          std::atomic<bool>& cancel, util::Ui& ui);

}  // namespace vondrel::logs
