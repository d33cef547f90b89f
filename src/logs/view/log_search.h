// The log's part of the common search (mode 4): find next over the opened
// month files, the jump to a point in time, and the filter form, which
// hands a search request to the filter run. Interface thread only.
#pragma once
#include <functional>

#include "logs/view/log_filter.h"
#include "logs/view/log_view.h"
#include "logs/view/visitor_cache.h"
#include "views/search_target.h"

namespace vondrel::logs {

class LogSearchTarget : public views::SearchTarget {
 public:
  LogSearchTarget(views::ViewEngine& engine, LogView& view, VisitorCache& cache, const LogDatabase& db)
      : engine_(engine), view_(view), cache_(cache), db_(db) {}

  // query.value == 0: the first visitor at or after global visitor `start`
  // that matches the text (only its address is read for an address text).
  // query.value != 0: the first visitor of the month files of value's month
  // and the eleven after it whose first time is at or after value. Returns
  // the visitor's 1-based item number, -1 when none. The visitor cache is
  // emptied afterwards; on the log tab the found visitor becomes the cursor
  // and the list starts at its first row. On the filter tab (tab != 0) the
  // text is looked for in the filter result's visitors from entry `start`
  // on, and the found entry becomes the cursor.
  int FindNext(const views::SearchQuery& query, int tab, int start) override;
  // Starts the filter run in its search form through startFilter and
  // returns 0: the run shows its result itself when it ends.
  int Filter(const views::SearchQuery& query, int tab) override;

  std::function<void(const LogFilterRequest& request)> startFilter;
  // True while the month files must not be read: FindNext finds nothing.
  std::function<bool()> dataBusy;

 private:
  views::ViewEngine& engine_;
  LogView& view_;
  VisitorCache& cache_;
  const LogDatabase& db_;
};

}  // namespace vondrel::logs
