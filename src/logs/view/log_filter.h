// The log filter run (the body of TFilterLog): walks every visitor of the
// opened month files and collects those of one client, of any client, of
// one note, of any note, the first visit of each client, the result of a
// search, or the visitors behind a report row. Runs on a worker thread with
// a cancel flag; reads the month files through a visitor cache of its own.
// The tables it is given must not change while it runs.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logs/classify/country.h"
#include "logs/db/log_data.h"
#include "logs/reports/report_row_filter.h"
#include "logs/view/visitor_cache.h"
#include "util/ui.h"
#include "views/search_target.h"

namespace vondrel::logs {

// Filter modes; -1 and above is the search form.
enum LogFilterMode : int {
  kFilterSearch = 0,
  kFilterClient = -2,
  kFilterAnyClient = -3,
  kFilterNote = -4,
  kFilterAnyNote = -5,
  kFilterFirstVisit = -6,
};

struct LogFilterRequest {
  int mode = kFilterSearch;
  int option = 0;            // handed on to the search
  views::SearchQuery query;  // the search form
  int32_t client = -1;       // mode -2
  int32_t note = -1;         // mode -4
  std::optional<ReportRowKey> reportRow;  // the drill-down of a report row
};

// One visitor of the filtered list and its first row there.
struct FilterEntry {
  int32_t visitor = 0;
  int32_t firstRow = 0;
};

struct LogFilterResult {
  std::vector<FilterEntry> entries;
  int32_t rows = 0;  // rows of the filtered list
  bool cancelled = false;
  bool refused = false;  // modes -2 and -4 without a client or note
};

struct LogFilterSources {
  VisitorCache::Sources visitors;  // db, clients, notes, Load2IP options
  const CountryTable* countries = nullptr;
};

// The whole run. Status "Searching in log data...", progress over all
// visitors; on no match the status says "No match found". Never throws.
LogFilterResult FilterLog(const LogFilterRequest& request, const LogFilterSources& sources,
                          std::atomic<bool>& cancel, util::Ui& ui);

}  // namespace vondrel::logs
