// The reports of the report view (TReports) and the computation of the
// traffic reports 8..13 from a site's month files (CreateReports). The
// period, type and interval of reports 1..13 are kept in the Data file's
// report slots. Interface thread; the month files must not be re-read while
// a report is computed.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logs/classify/country.h"
#include "logs/db/log_data.h"
#include "logs/reports/report_names.h"
#include "store/data_file.h"
#include "util/big_time.h"
#include "util/ui.h"
#include "views/report_data.h"
#include "views/report_sort.h"

namespace vondrel::logs {

struct TReports {
  std::vector<views::TReportData> rows;
  int32_t period = 0;
  int32_t reportType = 0;
  util::BigTime interval;
  bool ready = false;
  views::ReportSortState sort{};
  int32_t scrollPosition = 0;  // where the view starts after a computation
  int32_t source = 0;          // report 14: the report its rows came from
  // UpdateReportSLength: the number areas of the count and amount columns.
  int32_t countWidth = 0;
  int32_t amountWidth = 0;
};

// The options that decide which rows a report keeps (the "Отчет:" settings).
struct ReportOptions {
  bool showBlank = true;
  bool hideSmall = true;
  int32_t smallLimit = 1;
  bool percentage = true;
  bool top10 = false;  // sales groups of more than 8 entries keep 4 and the rest
};
ReportOptions ReportOptionsFrom(const std::array<store::TSetting, store::kSettingsCount>& settings);

// What the traffic reports read: the re-read's month files and summaries.
struct LogReportInput {
  const LogDatabase* db = nullptr;
  const CountryTable* countries = nullptr;
  std::string domain;           // the site's, lower case
  int32_t correctionHours = 0;  // the site's time correction
};

// The site's time correction in hours: its hosting profile's, 0 without one.
int32_t CorrectionHours(const store::ProgramData& data, int site);

// The last 90 days: what a report covers until the user chooses otherwise.
util::BigTime DefaultReportInterval();

class ReportSet {
 public:
  ReportSet();
  // Report 1..14; other numbers give report 14's.
  TReports& operator[](int report);
  const TReports& operator[](int report) const;

  // Period, type and interval of reports 1..13 from the slots; a slot never
  // written (all default) gets the last 90 days. Relative intervals are
  // brought up to date.
  void ReadSlots(const std::array<store::TReportSlot, store::kReportSlots>& slots);
  void WriteSlot(int report, std::array<store::TReportSlot, store::kReportSlots>& slots) const;
  // Clears every table (after a re-read starts).
  void ClearTables();

  // CreateReports for a traffic report (8..13): does nothing, returning
  // false, for other reports, while `busy` or another computation runs.
  // Progress and status go to ui.
  bool CreateReports(int report, const LogReportInput& in, const ReportOptions& options, util::Ui& ui);
  bool computing() const { return computing_; }
  // Refuses the computation while it answers true (processing, re-read, filter).
  std::function<bool()> busy;

 private:
  std::array<TReports, kReportCount + 1> reports_;  // [0] unused
  bool computing_ = false;
};

// The computation itself over the month files of `in` (no busy checks).
void ComputeLogReport(int report, TReports& r, const LogReportInput& in, const ReportOptions& options, util::Ui& ui);

}  // namespace vondrel::logs
