// Arbitrary bytes as the statistics block of a month file, turned into the
// traffic reports 9..13 of every type and period grouping: entries, group
// closing, the search report and the text and CSV forms must stay within
// bounds, and every heading with a count suffix must carry its rows' sums.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logs/db/month_file.h"
#include "logs/reports/report_entries.h"
#include "logs/reports/report_format.h"
#include "logs/reports/report_list.h"
#include "logs/reports/report_search.h"
#include "logs/reports/report_text.h"

using namespace vondrel::logs;

namespace {

// Scans the rows for headings (kind -1) whose label carries the five-spaces-and-parenthesis count
// suffix. For each one it sums the counts of the following non-heading rows up to the next kind -1
// row, and aborts unless ClampCount of that sum equals the heading's count. Example: a suffixed
// heading, then rows counting 3 and 4, then another kind -1 row, must hold 7.
void CheckTotals(const std::vector<vondrel::views::TReportData>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& h = rows[i];
    if (h.kind != -1 || h.label.find("     (") == std::string::npos) continue;
    int64_t count = 0;
    // A row that reports IsHeading without kind -1 stays inside the group but adds nothing to the
    // sum.
    for (size_t j = i + 1; j < rows.size() && rows[j].kind != -1; ++j)
      if (!rows[j].IsHeading()) count += rows[j].count;
    if (ClampCount(count) != h.count) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Only steers the grouping; the rest of the input is the statistics block.
  const uint8_t options = data[0];
  const std::string_view block(reinterpret_cast<const char*>(data + 1), size - 1);
  // Static, so one day table serves every input; the loops below walk whatever ReadStatistics
  // leaves in it.
  static TMonthDays days;
  ReadStatistics(block, days, true);

  CountryTable countries;
  // The second country has empty names, so entries meet both a named and a blank country.
  countries.countries = {{"AA", "AAA", "Aland", "Aland"}, {"BB", "BBB", "", ""}};
  LogReportInput in;
  in.countries = &countries;
  in.domain = "example.com";
  // Indexed by report minus kReportCountries, so the five reports must be consecutive numbers.
  const int typeCounts[] = {1, 6, 2, 7, 4};  // reports 9..13
  for (int report = kReportCountries; report <= kReportAgents; ++report) {
    for (int type = 0; type < typeCounts[report - kReportCountries]; ++type) {
      DayEntries entries(report, type, in);
      WorkingList list;
      GroupRules rules;
      rules.hideSmall = options & 1;
      // The high nibble gives a small-row limit of 0 to 15; bit 0 hides small rows and bit 1 shows
      // blank ones.
      rules.smallLimit = options >> 4;
      rules.showBlank = options & 2;
      // Grouping by key needs subGroupName to label each sub-group; the key's decimal text serves
      // here.
      rules.sortByGroupKey = report == kReportFiles || (report == kReportSearch && (type == 1 || type == 3));
      if (rules.sortByGroupKey) rules.subGroupName = [](int32_t k) { return std::to_string(k); };
      BarScales scales;
      TReports r;
      for (size_t d = 0; d < days.size(); ++d) {
        entries.Add(days[d], list);
        // With bit 2 set, each day closes its own group; otherwise all days gather into one group
        // closed at the last day. An empty day table closes no group.
        if ((options & 4) || d + 1 == days.size()) {
          CloseGroup(list.entries(), "day " + std::to_string(d), static_cast<double>(d), rules, scales, r.rows);
          list.Clear();
        }
      }
      // Applied once after every CloseGroup, since scales collects across all of them.
      ApplyScales(scales, r.rows);
      CheckTotals(r.rows);
      // Each non-heading row kept by the filter must match the same text on its own.
      const auto filtered = FilterReport(r.rows, "a");
      for (const auto& row : filtered)
        if (!row.IsHeading() && !ReportRowMatches(row, "a")) std::abort();
      FindReportRow(r.rows, "e", 0);
      // Marked ready before the text and CSV forms, which only have to run without crashing.
      r.ready = true;
      ReportAsText(report, r);
      ReportAsCsv(r);
    }
  }
  return 0;
}
