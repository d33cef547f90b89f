// One row of a report table (TReportData), shared by the log and sales
// reports that build the tables and the engine that sorts and shows them.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::views {

struct TReportData {
  std::string label;
  // -1 period heading, -2 heading naming the single selected entry,
  // -3 sub-group heading; 0 or more: a data row, and then its count.
  int32_t kind = 0;
  int32_t count = 0;  // headings: the total count of their rows
  double amount = 0;
  double second = 0;
  int32_t groupKey = -1;
  double periodDate = 0;
  int32_t maxCount = 0;
  double maxAmount = 0;
  double minAmount = 0;
  double maxSecond = 0;

  bool IsHeading() const { return kind < 0; }
};

}  // namespace vondrel::views
