// The working list of one report group (TSNV entries) and the closing of a
// group into rows of a report table: dropping small rows, the amount and
// group-key orders, the period heading with its "     (n)" suffix and
// totals, sub-group headings and the bar scales. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "views/report_data.h"

namespace vondrel::logs {

struct TSNV {
  std::string label;
  std::string second;
  int32_t key = -1;
  int32_t count = 0;
  int32_t groupKey = -1;
  double amount = 0;
  double secondAmount = 0;
  double time = 0;  // the row's own time (traffic rows), 0 none
};

class WorkingList {
 public:
  // Finds the entry of (groupKey when >= 0, key when >= 0, else label) and
  // adds to it, creating it first.
  void Add(std::string_view label, int32_t key, int32_t groupKey, int32_t count, double amount,
           double second = 0);
  // Appends an entry without looking for an equal one.
  TSNV& Append(std::string_view label, int32_t count, double amount);
  void Clear();
  std::vector<TSNV>& entries() { return entries_; }
  const std::vector<TSNV>& entries() const { return entries_; }

 private:
  std::vector<TSNV> entries_;
  std::unordered_map<std::string, size_t> index_;
  std::string scratch_;
};

// How a group is closed.
struct GroupRules {
  bool dropAndSortByAmount = true;  // false: traffic rows keep their order and all stay
  bool hideSmall = false;           // drop entries whose count is not above smallLimit
  int32_t smallLimit = 1;
  bool sortByGroupKey = false;
  bool showBlank = true;            // a heading even for an empty group
  // Sub-group headings before each run of equal group keys; the run's name.
  std::function<std::string(int32_t groupKey)> subGroupName;
};

// The bar scales of a report, raised group by group.
struct BarScales {
  int32_t maxCount = 0;
  double maxAmount = 0;
  double minAmount = 0;
  double maxSecond = 0;
};

// A sum of counts held in a 32-bit count: damaged month files may carry any
// numbers, so sums saturate instead of wrapping.
inline int32_t ClampCount(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// "     (" n ")".
std::string CountSuffix(size_t n);

// Closes the group `label` (no heading when empty) into `rows`.
void CloseGroup(std::vector<TSNV>& entries, const std::string& label, double periodDate, const GroupRules& rules,
                BarScales& scales, std::vector<views::TReportData>& rows);
// Gives every data row the final scales.
void ApplyScales(const BarScales& scales, std::vector<views::TReportData>& rows);
// The row the view starts at: the last heading followed by a data row, 0 when none.
int32_t LastHeadingPosition(const std::vector<views::TReportData>& rows);

}  // namespace vondrel::logs
