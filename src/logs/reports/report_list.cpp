/*
 * Collects one report group into a WorkingList, then CloseGroup turns its entries into table rows.
 * It can filter and sort the entries, adds a period heading and sub-group headings, and raises the
 * shared BarScales. Once every group is closed, ApplyScales writes the final scales into each data
 * row. LastHeadingPosition picks the row the view opens at.
 */
#include "logs/reports/report_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vondrel::logs {

void WorkingList::Add(std::string_view label, int32_t key, int32_t groupKey, int32_t count, double amount,
                      double second) {
  // One text key: the group key, then the numeric key or the label.
  scratch_.clear();
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%d|", groupKey);
  scratch_.append(buf, static_cast<size_t>(n));
  if (key >= 0) {
    const int m = std::snprintf(buf, sizeof buf, "#%d", key);
    scratch_.append(buf, static_cast<size_t>(m));
  } else {
    scratch_ += '$';
    scratch_.append(label);
  }
  // The stored value is the position the new entry is about to take. It is only used when fresh,
  // and the emplace_back just below puts the entry exactly there.
  auto [it, fresh] = index_.try_emplace(scratch_, entries_.size());
  if (fresh) {
    TSNV& e = entries_.emplace_back();
    e.label.assign(label);
    e.key = key;
    e.groupKey = groupKey;
  }
  TSNV& e = entries_[it->second];
  // The sum is taken in 64 bits and then clamped, so repeated adds saturate at INT32_MAX instead
  // of wrapping.
  e.count = ClampCount(int64_t{e.count} + count);
  e.amount += amount;
  e.secondAmount += second;
}

// Writes nothing to index_, so a later Add with the same label never finds this entry and starts a
// separate one.
TSNV& WorkingList::Append(std::string_view label, int32_t count, double amount) {
  TSNV& e = entries_.emplace_back();
  e.label.assign(label);
  e.count = count;
  e.amount = amount;
  return e;
}

void WorkingList::Clear() {
  // Both containers are cleared together, because index_ holds positions into entries_ and must
  // never outlive them.
  entries_.clear();
  index_.clear();
}

std::string CountSuffix(size_t n) { return "     (" + std::to_string(n) + ")"; }

void CloseGroup(std::vector<TSNV>& entries, const std::string& label, double periodDate, const GroupRules& rules,
                BarScales& scales, std::vector<views::TReportData>& rows) {
  // Removes entries with an empty label, and entries whose count is at most smallLimit when
  // hideSmall is set, before sorting. The sorts are stable, so amount ties keep their order, and
  // the later group-key sort keeps amount order inside each group.
  if (rules.dropAndSortByAmount) {
    std::erase_if(entries, [&rules](const TSNV& e) {
      return e.label.empty() || (rules.hideSmall && e.count <= rules.smallLimit);
    });
    std::stable_sort(entries.begin(), entries.end(), [](const TSNV& a, const TSNV& b) { return a.amount > b.amount; });
  }
  if (rules.sortByGroupKey)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TSNV& a, const TSNV& b) { return a.groupKey < b.groupKey; });

  if ((!entries.empty() || rules.showBlank) && !label.empty()) {
    views::TReportData& h = rows.emplace_back();
    h.kind = -1;
    h.periodDate = periodDate;
    h.label = label;
    // A single entry gets a heading with no suffix and zero totals. For example, counts 3 and 4
    // with amounts 10 and 20 give the label plus "     (2)", count 7 and amount 30.
    if (entries.size() >= 2) {
      h.label += CountSuffix(entries.size());
      int64_t count = 0;
      for (const TSNV& e : entries) {
        count += e.count;
        h.amount += e.amount;
        h.second += e.secondAmount;
      }
      h.count = ClampCount(count);
    }
  }
  for (const TSNV& e : entries) {
    // The absolute value is clamped as well, since the absolute value of INT32_MIN does not fit in
    // 32 bits.
    scales.maxCount = std::max(scales.maxCount, ClampCount(std::abs(int64_t{e.count})));
    scales.maxAmount = std::max(scales.maxAmount, e.amount);
    // minAmount starts at 0, so it only falls below zero for negative amounts.
    scales.minAmount = std::min(scales.minAmount, e.amount);
    scales.maxSecond = std::max(scales.maxSecond, std::abs(e.secondAmount));
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const TSNV& e = entries[i];
    // A run is a stretch of adjacent equal group keys. Only the group-key sort makes each key a
    // single run.
    if (rules.subGroupName && (i == 0 || entries[i - 1].groupKey != e.groupKey)) {
      size_t end = i;
      views::TReportData h;
      h.kind = -3;
      h.groupKey = e.groupKey;
      int64_t count = 0;
      while (end < entries.size() && entries[end].groupKey == e.groupKey) {
        count += entries[end].count;
        h.amount += entries[end].amount;
        h.second += entries[end].secondAmount;
        ++end;
      }
      h.count = ClampCount(count);
      h.label = rules.subGroupName(e.groupKey);
      // A run of one entry gets a bare name with zeroed totals, matching the rule for period
      // headings.
      if (end - i >= 2)
        h.label += CountSuffix(end - i);
      else
        h.count = 0, h.amount = h.second = 0;
      rows.push_back(std::move(h));
    }
    views::TReportData& r = rows.emplace_back();
    r.label = e.label;
    // The kind is never negative, which keeps data rows apart from the -1 and -3 headings.
    r.kind = std::max(0, e.count);
    r.count = e.count;
    r.amount = e.amount;
    r.second = e.secondAmount;
    r.groupKey = e.groupKey;
    r.periodDate = e.time;
  }
}

void ApplyScales(const BarScales& s, std::vector<views::TReportData>& rows) {
  for (views::TReportData& r : rows) {
    // Headings are skipped and keep zero scales.
    if (r.IsHeading()) continue;
    r.maxCount = s.maxCount;
    r.maxAmount = s.maxAmount;
    r.minAmount = s.minAmount;
    r.maxSecond = s.maxSecond;
  }
}

int32_t LastHeadingPosition(const std::vector<views::TReportData>& rows) {
  // Scans backwards for a heading followed directly by a data row. For rows H, D, H, D, D the scan
  // returns 2. A heading left at the very end is passed over, and fewer than two rows return 0.
  for (size_t i = rows.size(); i-- > 1;)
    if (rows[i - 1].IsHeading() && !rows[i].IsHeading()) return static_cast<int32_t>(i - 1);
  return 0;
}

}  // namespace vondrel::logs
