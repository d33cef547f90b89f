/*
 * Walks every visitor number of each month file in the database, or only the files that overlap a
 * report row's span. Each visitor is loaded through a heap-allocated VisitorCache with only the
 * load flags the mode needs, and each match is appended with its first row in the filtered list.
 * Link modes compare the cached client or note link. Report-row mode checks times first and then
 * the full record. Search mode matches the query. The cancel flag is read before each visitor, and
 * progress advances every 256 visitors.
 */
#include "logs/view/log_filter.h"

#include <memory>

#include "logs/view/log_search_match.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using util::chooseText;

constexpr int32_t kBarStep = 256;  // visitors per progress step

// The first day of t's month. Month files are keyed by that day, so a span starting on March 15
// still takes the March file.
double MonthStart(double t) {
  const util::DateParts p = util::DecodeDateTime(t);
  return util::EncodeDate(p.year, p.month, 1);
}

}  // namespace

LogFilterResult FilterLog(const LogFilterRequest& request, const LogFilterSources& sources,
                          std::atomic<bool>& cancel, util::Ui& ui) {
  LogFilterResult result;
  const int mode = request.mode;
  // Client and note modes need an index to compare against, and no mode can run without a
  // database. The result comes back refused and empty, and the bar is never started.
  if ((mode == kFilterClient && request.client < 0) || (mode == kFilterNote && request.note < 0) ||
      !sources.visitors.db) {
    result.refused = true;
    return result;
  }
  const LogDatabase& db = *sources.visitors.db;
  auto cache = std::make_unique<VisitorCache>();
  cache->SetSources(sources.visitors);
  cache->started = true;

  // A report row reads only the month files of its span.
  std::optional<TimeSpan> span;
  if (request.reportRow) span = ReportRowSpan(*request.reportRow);
  // A file is taken when its month starts between the first day of the span's starting month and
  // the span's end, with the end excluded. With no report row, every file is taken.
  auto fileTaken = [&](const TLogData& d) { return !span || (d.month >= MonthStart(span->from) && d.month < span->to); };

  int64_t total = 0;
  // The bar's total counts only the visitors of the taken files, matching the walk below.
  for (const TLogData& d : db.logData)
    if (fileTaken(d)) total += d.visitors;
  ui.SetStatus(chooseText(RU("Поиск данных в логах..."), "Searching in log data..."));
  ui.StartBar(total);

  // Modes -2 through -6 are all at or below kFilterClient and compare links. Modes 0 and -1 are
  // the search form.
  const bool linkMode = mode <= kFilterClient;
  // A search with an address part loads times; other searches pass flags 0.
  const bool addressSearch = !linkMode && request.query.addressParts >= 1;
  const size_t users = sources.visitors.users ? sources.visitors.users->size() : 0;
  // Only first-visit mode needs a seen flag per client; in every other mode the vector is empty.
  std::vector<bool> clientSeen(mode == kFilterFirstVisit ? users : 0, false);
  int32_t sinceBar = 0;

  for (const TLogData& d : db.logData) {
    if (!fileTaken(d)) continue;
    for (int32_t number = d.firstVisitor; number <= d.lastVisitor; ++number) {
      if (cancel.load(std::memory_order_relaxed)) {
        result.cancelled = true;
        ui.EndBar();
        return result;
      }
      // Progress is reported in steps of 256. The leftover count is added once after the walk.
      if (++sinceBar == kBarStep) {
        ui.AdvanceBar(sinceBar);
        sinceBar = 0;
      }
      bool match = false;
      if (linkMode) {
        if (!cache->LoadIP(number, kLoadLinks)) continue;
        const CachedVisitor& c = cache->current();
        switch (mode) {
          case kFilterClient: match = c.client == request.client; break;
          case kFilterAnyClient: match = c.client >= 0; break;
          case kFilterNote: match = c.note == request.note; break;
          case kFilterAnyNote: match = c.note >= 0; break;
          case kFilterFirstVisit:
            // The bounds check keeps a client index that lies outside the table from indexing
            // clientSeen.
            if (c.client >= 0 && static_cast<size_t>(c.client) < clientSeen.size() && !clientSeen[c.client]) {
              clientSeen[c.client] = true;
              match = true;
            }
            break;
          default: break;
        }
      } else if (request.reportRow) {
        // A cheap times-only load rejects visitors whose first time falls outside the span. Only
        // the remaining visitors get the full load that ReportRowMatches reads.
        if (!cache->LoadIP(number, kLoadTimes) || !span->Holds(cache->current().v.firstTime)) continue;
        match = cache->LoadIP(number) && ReportRowMatches(*request.reportRow, cache->current().v, sources.countries);
      } else {
        match = cache->LoadIP(number, addressSearch ? kLoadTimes : 0) &&
                VisitorMatchesQuery(request.query, cache->current().v);
      }
      if (!match) continue;
      const CachedVisitor& c = cache->current();
      // The first row is the count of rows so far. For example, matches with 3 rows and then 2
      // rows get first rows 0 and 3, and the total becomes 5.
      result.entries.push_back({number, result.rows});
      result.rows += c.rows;
    }
  }
  ui.AdvanceBar(sinceBar);
  ui.EndBar();
  // The empty string clears the "Searching" status when something was found.
  ui.SetStatus(result.entries.empty() ? chooseText(RU("Совпадений не найдено"), "No match found") : std::string());
  return result;
}

}  // namespace vondrel::logs
