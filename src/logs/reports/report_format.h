// How one row of a report reads on the screen: its count and amount
// texts, bar lengths and shares. The report view and the command line's
// report both take their texts from here. Reads util::sizeUnit; interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "views/report_data.h"

namespace vondrel::logs {

struct ReportRowText {
  std::string count;   // "" for 0
  std::string amount;  // headings a size text, data rows in the size unit; "" for 0
  int32_t countBar = 0;   // thousandths of the bar
  int32_t amountBar = 0;
  int32_t countShare = -1;   // percent of the nearest heading's count, -1 none
  int32_t amountShare = -1;
  std::string second;        // money rows: the profit; "" for 0
  int32_t secondBar = 0;
};

// Money rows (the sales reports) show amounts as money without decimals,
// headings included, and their second amount.
ReportRowText FormatReportRow(const views::TReportData& row, const views::TReportData* heading, bool money = false);

// Walks a table keeping the nearest heading above each row.
class HeadingTracker {
 public:
  explicit HeadingTracker(const std::vector<views::TReportData>& rows) : rows_(rows) {}
  // The nearest heading above row i (rows are asked in ascending order).
  const views::TReportData* Above(size_t i);

 private:
  const std::vector<views::TReportData>& rows_;
  size_t next_ = 0;
  const views::TReportData* heading_ = nullptr;
};

}  // namespace vondrel::logs
