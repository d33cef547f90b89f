// The entries that one day of a month file gives the working list of the
// traffic reports 9..13 (countries, files, referrers, search engines, user
// agents), by report type. Interface thread.
#pragma once
#include <string>

#include "logs/db/day_data.h"
#include "logs/classify/referer.h"
#include "logs/reports/report_list.h"
#include "logs/reports/reports.h"

namespace vondrel::logs {

// The name of search engine `engine`; empty for none.
std::string EngineName(int32_t engine);
// A page path cut before its first "?", failing that its first "%".
std::string_view PageName(std::string_view path);

class DayEntries {
 public:
  DayEntries(int report, int type, const LogReportInput& in);
  // Adds the day's entries of the report's list to `list`.
  void Add(const TDays& day, WorkingList& list);

 private:
  void Pages(const TDayData& pages, WorkingList& list);
  void Referers(const TDayData& referers, WorkingList& list);
  void Searches(const TDayData& searches, WorkingList& list);
  void Agents(const TDayData& agents, WorkingList& list);

  int report_;
  int type_;
  const LogReportInput& in_;
  TSBX sbx_;
  std::string label_;
};

}  // namespace vondrel::logs
