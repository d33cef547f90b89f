// Helpers of the log view tests: visitors built by hand, month files
// written from them, and a database opened over a folder of month files.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "logs/db/log_data.h"
#include "logs/view/log_view.h"
#include "logs/view/visitor_cache.h"
#include "store/data_file.h"
#include "testing/temp_dir.h"
#include "views/view_engine.h"
#include "logs/db/visitor.h"

namespace vondrel::logs::testutil {

struct HitSpec {
  std::string request;      // "GET /a.html HTTP/1.1"
  uint16_t status = 200;
  int32_t size = 1000;
  std::string referer;      // "" none
  std::string agent;        // "" none
  int offsetSeconds = 0;
};

// A visitor at `time` with the given hits; referers, agents and requests
// are numbered in order of first use; the duration is the last offset.
TVisitor MakeVisitor(std::array<uint8_t, 4> ip, double time, const std::vector<HitSpec>& hits,
                     const std::string& host = "", const std::string& cookie = "");

// Writes folder/<month>.dat holding the visitors (rows as Load2IP counts
// them, without a domain) and an empty statistics block.
void WriteMonthFile(const std::string& folder, double month, const std::vector<TVisitor>& visitors);

// Reads every month file of folder (all time) into db.
void OpenMonths(const std::string& folder, LogDatabase& db);
// OpenMonths, then a started cache over db (and the view's sources, when given).
void OpenCache(const std::string& folder, LogDatabase& db, VisitorCache& cache, LogView* view = nullptr,
               const store::ProgramData* data = nullptr);

// A log view on an engine without strips over the month files of a
// temporary folder: write the months into dir, then Open().
struct LogViewHarness {
  LogViewHarness();
  // Opens the months of dir and shows the log view.
  void Open();

  vondrel::testing::TempDir dir;
  store::ProgramData data;
  views::ViewEngine engine{data};
  LogDatabase db;
  VisitorCache cache;
  LogView view{engine};
};

}  // namespace vondrel::logs::testutil
