/*
 * Implements the test helpers: MakeVisitor builds a TVisitor from hit specs, WriteMonthFile turns
 * visitors into a month file, OpenMonths reads a folder's month files into a LogDatabase, and
 * OpenCache wires that database into a VisitorCache and, when given, a LogView. The month file
 * holds the visitor records, then a statistics block, then an index of one entry per visitor, then
 * a trailer. LogViewHarness builds the engine with the log view as its producer. Its Open must run
 * only after the month files have been written into dir, because it reads them and then starts the
 * log view's data.
 */
#include "logs/view/log_view_test_util.h"

#include <algorithm>
#include <atomic>

#include "logs/classify/classify_visitor.h"
#include "logs/db/day_data.h"
#include "logs/db/month_file.h"
#include "testing/temp_dir.h"
#include "util/ui.h"
#include "views/colours.h"

namespace vondrel::logs::testutil {
namespace {

// Returns the 1-based number of text in list, appending it when new; an empty text is 0, meaning
// none. Example: list {"a"}, text "b" appends and returns 2, and a later "a" returns 1.
template <typename T>
uint8_t NumberOf(std::vector<T>& list, const std::string& text) {
  if (text.empty()) return 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].text == text) return static_cast<uint8_t>(i + 1);
  list.emplace_back();
  list.back().text = text;
  return static_cast<uint8_t>(list.size());
}

}  // namespace

TVisitor MakeVisitor(std::array<uint8_t, 4> ip, double time, const std::vector<HitSpec>& hits,
                     const std::string& host, const std::string& cookie) {
  TVisitor v;
  v.ip = ip;
  v.host = host;
  v.cookie = cookie;
  // Hits carry only offsets from this time, so the first and last times start out equal.
  v.firstTime = v.lastTime = time;
  int last = 0;
  for (const HitSpec& h : hits) {
    TVisitorHit hit;
    // The offset is split into clock parts; 3725 seconds gives 1 hour, 2 minutes, 5 seconds.
    hit.hours = static_cast<uint8_t>(h.offsetSeconds / 3600);
    hit.minutes = static_cast<uint8_t>(h.offsetSeconds / 60 % 60);
    hit.seconds = static_cast<uint8_t>(h.offsetSeconds % 60);
    hit.referer = NumberOf(v.referers, h.referer);
    hit.userAgent = NumberOf(v.userAgents, h.agent);
    hit.request = NumberOf(v.requests, h.request);
    // A request keeps the status of its latest hit and the sum of the sizes of all its hits.
    v.requests[hit.request - 1u].status = h.status;
    v.requests[hit.request - 1u].totalBytes += static_cast<uint32_t>(h.size);
    hit.status = h.status;
    hit.size = h.size;
    v.hits.push_back(hit);
    // The duration is the largest offset, not the offset of the hit listed last.
    last = std::max(last, h.offsetSeconds);
  }
  v.durationHours = static_cast<uint8_t>(last / 3600);
  v.durationMinutes = static_cast<uint8_t>(last / 60 % 60);
  v.durationSeconds = static_cast<uint8_t>(last % 60);
  return v;
}

void WriteMonthFile(const std::string& folder, double month, const std::vector<TVisitor>& visitors) {
  std::string area, index, stats;
  int32_t rows = 0;
  // Taken by value because Load2IP changes the visitor and sets the rowCount used below.
  for (TVisitor v : visitors) {
    Load2IP(v, {});
    // The index entry gets the record's byte offset in the area and its first row, both taken
    // before this visitor is appended.
    AppendIndexEntry(index, static_cast<uint32_t>(area.size()), rows);
    AppendVisitorRecord(area, v);
    rows += v.rowCount;
  }
  TMonthDays days;
  ResetDays(days);
  AppendStatistics(stats, days);
  MonthTrailer t;
  t.visitorBytes = static_cast<uint32_t>(area.size());
  t.statisticsBytes = static_cast<uint32_t>(stats.size());
  t.visitors = static_cast<uint32_t>(visitors.size());
  t.rows = static_cast<uint32_t>(rows);
  t.month = month;
  // The statistics and index follow the visitor area, so the index starts at visitorBytes +
  // statisticsBytes, where VisitorCache reads it.
  std::string file = area + stats + index;
  AppendMonthTrailer(file, t);
  vondrel::testing::WriteAll(folder + MonthFileName(month), file);
}

void OpenMonths(const std::string& folder, LogDatabase& db) {
  store::TAccounts site;
  site.name = "example.com";
  // The read can never be cancelled and reports to no interface.
  std::atomic<bool> cancel{false};
  util::NullUi ui;
  ReadLogBases(site, folder, db, cancel, ui);
}

void OpenCache(const std::string& folder, LogDatabase& db, VisitorCache& cache, LogView* view,
               const store::ProgramData* data) {
  OpenMonths(folder, db);
  VisitorCache::Sources s;
  s.db = &db;
  cache.SetSources(s);
  // Set directly, because LoadIP answers false until started is true.
  cache.started = true;
  if (!view) return;
  LogViewSources vs;
  vs.cache = &cache;
  vs.db = &db;
  vs.data = data;
  view->SetSources(vs);
}

LogViewHarness::LogViewHarness() {
  data.colours = views::DefaultColours();
  engine.Init(1200, 600);
  engine.siteStripShown = false;
  engine.started = true;
  engine.SetProducer(views::kModeLog, &view);
}

void LogViewHarness::Open() {
  OpenCache(dir.path(), db, cache, &view, &data);
  // The data is started only after the view has its sources.
  engine.CreateDataSBegin(views::kModeLog);
}

}  // namespace vondrel::logs::testutil
