// The part of processing that turns the merge buffer into visitors, behind an
// interface so that tests can run a plain linear version against the fast
// one. Internal to processing.
#pragma once
#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "logs/classify_visitor.h"
#include "logs/log_file.h"
#include "logs/log_process.h"
#include "logs/visitor.h"

namespace vondrel::logs {

// Visitors built per flush at most.
inline constexpr size_t kFlushVisitorsMax = 1000;
// Lines held in the merge buffer before a flush is forced.
inline constexpr size_t kMergeBufferLines = 5000;

struct FlushParams {
  bool moreToCome = false;  // not the last flush of the run
  bool overflow = false;
  double midnight = 0;      // the flush boundary minus the visitor window
  double newest = 0;        // time of the newest buffered line
  bool smartCounter = true;
};

class VisitorGrouper {
 public:
  virtual ~VisitorGrouper() = default;
  // Builds visitors from the not consumed lines, in order, into
  // slots[0..n) and marks the lines they take consumed; returns n. Stops
  // before the first start line the params hold back and after
  // kFlushVisitorsMax visitors. Visitors are left unfinished (FinishVisitor).
  virtual size_t Group(std::span<TLoad> lines, const FlushParams& params,
                       std::vector<TVisitor>& slots) = 0;
};

// The fast grouper: chains per client and a time tree instead of scans.
std::unique_ptr<VisitorGrouper> MakeFastGrouper();

ProcessResult ProcessLogsWith(store::TAccounts& site, const LogOptions& options,
                              std::atomic<bool>& cancel, util::Ui& ui, VisitorGrouper& grouper);

}  // namespace vondrel::logs
