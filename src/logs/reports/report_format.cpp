/*
 * Turns one report row into display texts, bar lengths and shares. FormatReportRow reads the row's
 * own figures, and for data rows the nearest heading, found by HeadingTracker, supplies the totals
 * for the percentages.
 */
#include "logs/reports/report_format.h"

#include <cmath>

#include "util/format.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

// Bar length in thousandths, clamped to 0..1000; a whole that is not positive (NaN included) gives
// 0. For example, 37 of 150 gives 247.
int32_t Thousandths(double part, double whole) {
  if (!(whole > 0)) return 0;
  const double v = part / whole * 1000.0;
  return static_cast<int32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1000.0)));
}

// Whole percent, or -1 without a positive total; 37 of 150 gives 25.
int32_t Share(double part, double whole) {
  if (!(whole > 0)) return -1;
  return static_cast<int32_t>(std::lround(part / whole * 100.0));
}

}  // namespace

ReportRowText FormatReportRow(const views::TReportData& row, const views::TReportData* heading, bool money) {
  ReportRowText t;
  if (money) {
    t.amount = util::FloatToStr2(0, row.amount);
    t.second = util::FloatToStr2(0, row.second);
    if (!row.IsHeading()) t.secondBar = Thousandths(std::fabs(row.second), row.maxSecond);
  }
  if (row.IsHeading()) {
    t.count = util::GroupDigits(row.count);
    if (!money) t.amount = util::SizeToStr(static_cast<int64_t>(row.amount));
  } else {
    // Data rows keep their count in kind, headings in count.
    t.count = std::to_string(row.kind);
    const int64_t unit = util::sizeUnit > 0 ? util::sizeUnit : 1;
    if (!money) t.amount = util::FloatToStr2(0, row.amount / static_cast<double>(unit));
    t.countBar = Thousandths(row.kind, row.maxCount);
    // The amount bar is scaled by the span between the largest and smallest amount; when all
    // amounts are equal there is no span and the bar stays 0.
    if (row.maxAmount != row.minAmount) t.amountBar = Thousandths(row.amount, row.maxAmount - row.minAmount);
    if (heading && heading->count > 0) t.countShare = Share(row.kind, heading->count);
    if (heading && heading->amount > 0) t.amountShare = Share(row.amount, heading->amount);
  }
  // Zero values show as blank cells.
  if (t.count == "0") t.count.clear();
  if (!t.amount.empty() && t.amount[0] == '0') t.amount.clear();
  if (!t.second.empty() && t.second[0] == '0') t.second.clear();
  return t;
}

const views::TReportData* HeadingTracker::Above(size_t i) {
  if (i < next_) {  // asked backwards: start over
    next_ = 0;
    heading_ = nullptr;
  }
  // Each ascending call resumes where the last one stopped, so the whole table takes one pass. Row
  // i itself is not examined, so a heading is never reported as its own heading.
  for (; next_ < i && next_ < rows_.size(); ++next_)
    if (rows_[next_].IsHeading()) heading_ = &rows_[next_];
  return heading_;
}

}  // namespace vondrel::logs
