// The part of processing that turns the merge buffer into visitors, behind an
// interface so that tests can run a plain linear version against the fast
// one. Internal to processing.
#pragma once
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "logs/classify/classify_visitor.h"
#include "logs/parse/log_file.h"
#include "logs/db/log_process.h"
#include "logs/db/visitor.h"

namespace vondrel::logs {

// Visitors built per flush at most.
inline constexpr size_t kFlushVisitorsMax = 1000;
// Lines held in the merge buffer before a flush is forced.
inline constexpr size_t kMergeBufferLines = 5000;

// While more lines are to come, a flush ends at the first start line later
// than midnight; in overflow it passes over start lines later than the newest
// line minus the visitor window (they stay for the next flush). Passing over
// rather than ending there keeps a full buffer from sticking behind one line
// merged out of order; for lines in time order both are the same.
struct FlushParams {
  bool moreToCome = false;  // not the last flush of the run
  bool overflow = false;    // 5000 lines spanning more than the visitor window
  double midnight = 0;      // the flush boundary minus the visitor window
  double newest = 0;        // time of the newest buffered line
  bool smartCounter = true;
};

class VisitorGrouper {
 public:
  virtual ~VisitorGrouper() = default;
  // Builds visitors from the not consumed lines, in order, appends each to
  // packed (visitor_pack.h) and marks the lines they take consumed; returns
  // how many. Holds start lines back as FlushParams says and stops after
  // kFlushVisitorsMax visitors. Visitors are left unfinished (FinishVisitor).
  virtual size_t Group(std::span<TLoad> lines, const FlushParams& params,
                       std::string& packed) = 0;
};

// The fast grouper: chains per client and a time tree instead of scans.
std::unique_ptr<VisitorGrouper> MakeFastGrouper();

// ProcessLogs with the given grouper. plainFinish finishes each visitor with
// the whole Load2IP (FinishVisitor) instead of the cached classification of
// FinishVisitorForMonth: the plain path the fast one is checked against.
ProcessResult ProcessLogsWith(store::TAccounts& site, const LogOptions& options,
                              std::atomic<bool>& cancel, util::Ui& ui, VisitorGrouper& grouper,
                              bool plainFinish = false);

}  // namespace vondrel::logs
