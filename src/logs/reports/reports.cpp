/*
 * Builds the rows of the traffic reports from a site's month summaries and month files.
 * ComputeLogReport clears the report, picks the months inside its interval, starts a progress bar
 * with one step per month, and passes the months to TrafficBuilder for the traffic report or to
 * EntryReport for the others. Both fill a WorkingList for each group and flush it through
 * CloseGroup into the rows, collecting bar scales that ApplyScales then turns into bars. ReportSet
 * holds one TReports per report, with index 0 unused and numbers out of range mapped to the filter
 * report. It moves period, type and interval to and from the data file's slots, and it refuses a
 * CreateReports call while a computation runs or while `busy` answers true.
 */
#include "logs/reports/reports.h"

#include <algorithm>
#include <cmath>

#include "logs/reports/interval.h"
#include "logs/db/log_data.h"
#include "logs/db/month_file.h"
#include "logs/parse/read_at.h"
#include "logs/reports/report_entries.h"
#include "logs/reports/report_list.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using util::chooseText;

int YearOf(double date) { return util::DecodeDateTime(date).year; }
// Moves a date to day 1 of its month, so an interval from 10 Jan to 5 Mar selects the summaries
// whose month value lies between 1 Jan and 1 Mar.
double MonthStart(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return util::EncodeDate(p.year, p.month, 1);
}

// The month summaries the report reads, in month order.
std::vector<size_t> SelectMonths(const LogDatabase& db, const util::BigTime& iv, int period) {
  std::vector<size_t> out;
  for (size_t i = 0; i < db.months.size(); ++i) {
    const double m = db.months[i].month;
    // With `all` set, every month is taken; by year, whole years are compared; otherwise the start
    // months of both ends are compared, and both ends count.
    bool in = iv.all != 0;
    if (!in && period == kByYear)
      in = YearOf(m) >= YearOf(iv.from) && YearOf(m) <= YearOf(iv.to);
    else if (!in)
      in = m >= MonthStart(iv.from) && m <= MonthStart(iv.to);
    if (in) out.push_back(i);
  }
  return out;
}

bool DayInside(const util::BigTime& iv, double date) { return util::CheckBigTime(iv, date); }

// The double modulo keeps negative corrections inside 0..23: hour 0 with -3 gives (-3 % 24 + 24) %
// 24 = 21, which the hours test expects.
std::string HourLabel(int hour, int32_t correction) {
  return std::to_string(((hour + correction) % 24 + 24) % 24);
}

// Traffic (report 8) from the month summaries.
class TrafficBuilder {
 public:
  // Traffic rows keep the order they were added in; unlike EntryReport, no hide-small rule is set.
  TrafficBuilder(const TReports& r, const LogReportInput& in, const ReportOptions& o,
                 std::vector<views::TReportData>& rows, BarScales& scales)
      : r_(r), in_(in), rows_(rows), scales_(scales) {
    rules_.dropAndSortByAmount = false;
    rules_.showBlank = o.showBlank;
  }

  // For visitors it builds one row per day grouped by month, one row per month grouped by year, or
  // one row per year in a single group. For the hour types it builds 24 rows per day, or average
  // rows per month or per year.
  void Run(const std::vector<size_t>& months, util::Ui& ui) {
    const auto& all = in_.db->months;
    if (r_.reportType == kTrafficVisitors) {
      if (r_.period == kByDay) {
        for (size_t i : months) {
          Progress(all[i].month, ui);
          const TMonthSummary& m = all[i];
          // `d < 31` bounds the index into the day array even if a file gives more days.
          for (int d = 0; d < m.days && d < 31; ++d) {
            const double date = m.month + d;
            if (!DayInside(r_.interval, date)) continue;
            // Labels look like "1  -  Mon"; the entry's time is the day's date.
            list_.Append(std::to_string(d + 1) + "  -  " + WeekdayAbbrev(date), m.day[d].visitors,
                         static_cast<double>(m.day[d].traffic))
                .time = date;
          }
          Close(MonthYearText(m.month), m.month);
        }
      } else if (r_.period == kByMonth) {
        // ForYears hands over each run of consecutive selected months that share a year.
        ForYears(months, ui, [this](const std::vector<size_t>& year) {
          const TMonthSummary& first = in_.db->months[year.front()];
          for (size_t i : year) {
            const TMonthSummary& m = in_.db->months[i];
            list_.Append(MonthName(util::DecodeDateTime(m.month).month), ClampCount(m.visitors),
                         static_cast<double>(m.traffic))
                .time = m.month;
          }
          // The year group is dated at the first month's yearStart.
          Close(YearText(first.month), first.yearStart);
        });
      } else {
        ForYears(months, ui, [this](const std::vector<size_t>& year) {
          // Sums of what the files say: damaged ones may hold any numbers.
          int64_t visitors = 0;
          double traffic = 0;
          for (size_t i : year) {
            // Each month's visitors are clamped to the int32 range before they are added into the
            // 64-bit sum, and the total then goes through ClampCount.
            visitors += std::clamp<int64_t>(in_.db->months[i].visitors, INT32_MIN, INT32_MAX);
            traffic += static_cast<double>(in_.db->months[i].traffic);
          }
          const TMonthSummary& first = in_.db->months[year.front()];
          list_.Append(YearText(first.month), ClampCount(visitors), traffic).time =
              first.yearStart;
        });
        // The years are closed as one group with an empty label and date 0; the tests expect only
        // the year rows and no heading.
        Close(std::string(), 0);
      }
      return;
    }
    const bool visitorHours = r_.reportType == kTrafficVisitorHours;
    // Chooses between visitor and page hour statistics once, for every day read below.
    auto hours = [visitorHours](const TDaySummary& d) -> const std::array<THourStat, 24>& {
      return visitorHours ? d.visitorHours : d.pageHours;
    };
    if (r_.period == kByDay) {
      for (size_t i : months) {
        const TMonthSummary& m = all[i];
        Progress(m.month, ui);
        for (int d = 0; d < m.days && d < 31; ++d) {
          const double date = m.month + d;
          if (!DayInside(r_.interval, date)) continue;
          for (int h = 0; h < 24; ++h)
            list_.Append(HourLabel(h, in_.correctionHours), hours(m.day[d])[h].count,
                         static_cast<double>(hours(m.day[d])[h].amount))
                .time = date + h / 24.0;
          Close(DayMonthYearText(date), date);
        }
      }
      return;
    }
    // Averages over the days with traffic: per month, and per year over its months.
    struct Average {
      std::array<double, 24> count{}, amount{};
    };
    // Sums each hour over the days whose traffic is above zero and divides by that number of days;
    // a month without such days returns false and is skipped. Example: 2 and 4 visitors at hour 10
    // on two days give 3.
    auto monthAverage = [&](const TMonthSummary& m, Average& a) {
      int days = 0;
      std::array<int64_t, 24> c{};
      std::array<double, 24> s{};
      for (int d = 0; d < m.days && d < 31; ++d) {
        if (m.day[d].traffic <= 0) continue;
        ++days;
        for (int h = 0; h < 24; ++h) {
          c[h] += hours(m.day[d])[h].count;
          s[h] += static_cast<double>(hours(m.day[d])[h].amount);
        }
      }
      // The `days > 0` check stops a division by zero.
      for (int h = 0; h < 24 && days > 0; ++h) {
        a.count[h] = static_cast<double>(c[h]) / days;
        a.amount[h] = s[h] / days;
      }
      return days > 0;
    };
    if (r_.period == kByMonth) {
      for (size_t i : months) {
        const TMonthSummary& m = all[i];
        Progress(m.month, ui);
        Average a;
        if (!monthAverage(m, a)) continue;
        for (int h = 0; h < 24; ++h)
          list_.Append(std::to_string(h), ClampCount(std::llround(a.count[h])), std::round(a.amount[h]))
              .time = m.month + h / 24.0;
        Close(MonthYearText(m.month), m.month);
      }
      return;
    }
    // Each month's average is divided by the number of selected months of the year, including
    // months without traffic, then rounded and added up. Two months averaging 3 and 5 give
    // llround(1.5) + llround(2.5) = 2 + 3 = 5.
    ForYears(months, ui, [&](const std::vector<size_t>& year) {
      const double monthsOfYear = static_cast<double>(year.size());
      std::array<int64_t, 24> c{};
      std::array<double, 24> s{};
      bool any = false;
      for (size_t i : year) {
        Average a;
        if (!monthAverage(in_.db->months[i], a)) continue;
        any = true;
        for (int h = 0; h < 24; ++h) {
          c[h] += std::llround(a.count[h] / monthsOfYear);
          s[h] += std::round(a.amount[h] / monthsOfYear);
        }
      }
      // A year in which no month had traffic gets no group at all.
      if (!any) return;
      const TMonthSummary& first = in_.db->months[year.front()];
      for (int h = 0; h < 24; ++h)
        list_.Append(std::to_string(h), ClampCount(c[h]), s[h]).time = first.yearStart + h / 24.0;
      Close(YearText(first.month), first.yearStart);
    });
  }

 private:
  // k runs one step past the end so that the last year is flushed; each month is reported to the
  // progress bar once as it is collected.
  template <typename F>
  void ForYears(const std::vector<size_t>& months, util::Ui& ui, F each) {
    std::vector<size_t> year;
    for (size_t k = 0; k <= months.size(); ++k) {
      if (!year.empty() &&
          (k == months.size() || YearOf(in_.db->months[months[k]].month) != YearOf(in_.db->months[year[0]].month))) {
        each(year);
        year.clear();
      }
      if (k == months.size()) break;
      Progress(in_.db->months[months[k]].month, ui);
      year.push_back(months[k]);
    }
  }
  // StartBar was given the number of selected months, and every branch of Run calls this once per
  // month.
  void Progress(double month, util::Ui& ui) {
    ui.SetStatus(chooseText(RU("Генерация отчета: "), "Creating report: ") + MonthYearText(month));
    ui.AdvanceBar(1);
  }
  // Flushes the current group into the rows and empties the list for the next group.
  void Close(const std::string& label, double date) {
    CloseGroup(list_.entries(), label, date, rules_, scales_, rows_);
    list_.Clear();
  }

  const TReports& r_;
  const LogReportInput& in_;
  std::vector<views::TReportData>& rows_;
  BarScales& scales_;
  GroupRules rules_;
  WorkingList list_;
};

// Reports 9..13 from the day lists of each month's statistics block.
void EntryReport(int report, const TReports& r, const LogReportInput& in, const ReportOptions& o,
                 const std::vector<size_t>& months, std::vector<views::TReportData>& rows, BarScales& scales,
                 util::Ui& ui) {
  // Entries below smallLimit are hidden when hideSmall is on. The files report and the by-engine
  // search types sort by group key and name their sub-groups through FileTypeName or EngineName.
  GroupRules rules;
  rules.hideSmall = o.hideSmall;
  rules.smallLimit = o.smallLimit;
  rules.showBlank = o.showBlank;
  const bool byEngine = report == kReportSearch && (r.reportType == kSearchPhrasesByEngine ||
                                                    r.reportType == kSearchWordsByEngine);
  rules.sortByGroupKey = report == kReportFiles || byEngine;
  if (report == kReportFiles && r.reportType == kFilesAll) rules.subGroupName = [](int32_t t) { return FileTypeName(t); };
  if (byEngine) rules.subGroupName = [](int32_t e) { return EngineName(e); };

  // DayEntries turns one day's statistics into list entries for this report and type.
  DayEntries entries(report, r.reportType, in);
  WorkingList list;
  // One day buffer, reused for every month and reset whenever a month's block cannot be read or
  // parsed.
  auto days = std::make_unique<TMonthDays>();
  std::string block;
  int openYear = 0;
  double yearStart = 0;
  auto close = [&](const std::string& label, double date) {
    CloseGroup(list.entries(), label, date, rules, scales, rows);
    list.Clear();
  };
  for (size_t i : months) {
    const TMonthSummary& m = in.db->months[i];
    ui.SetStatus(chooseText(RU("Генерация отчета: "), "Creating report: ") + MonthYearText(m.month));
    ui.AdvanceBar(1);
    // logData may be shorter than months; a month without a file is read as a month without
    // traffic.
    const TLogData* file = i < in.db->logData.size() ? &in.db->logData[i] : nullptr;
    // The statistics block is read from the month file at the offset visitorBytes.
    block.resize(file ? file->statisticsBytes : 0);
    if (!file || !ReadAt(file->fd.get(), block.data(), block.size(), file->visitorBytes) ||
        !ReadStatistics(block, *days, true))
      ResetDays(*days);  // an unreadable block counts as a month without traffic
    // By year, the first month of a new year closes the previous year's group before its days are
    // added.
    if (r.period == kByYear && openYear != 0 && YearOf(m.month) != openYear) close(std::to_string(openYear), yearStart);
    for (int d = 0; d < m.days && d < 31; ++d) {
      const double date = m.month + d;
      // Only the by-day period filters single days; by month or year, every day of a selected
      // month counts.
      if (r.period == kByDay && !DayInside(r.interval, date)) continue;
      entries.Add((*days)[static_cast<size_t>(d)], list);
      // By day, every day forms its own group.
      if (r.period == kByDay) close(DayMonthYearText(date), date);
    }
    if (r.period == kByMonth) close(MonthYearText(m.month), m.month);
    if (r.period == kByYear) {
      openYear = YearOf(m.month);
      yearStart = m.yearStart;
    }
  }
  // Flushes the year that is still open after the last month.
  if (r.period == kByYear && openYear != 0) close(std::to_string(openYear), yearStart);
}

}  // namespace

// hideSmall and smallLimit come from one setting: its on flag and its value.
ReportOptions ReportOptionsFrom(const std::array<store::TSetting, store::kSettingsCount>& s) {
  ReportOptions o;
  o.showBlank = s[store::kSetReportShowBlank].on != 0;
  o.hideSmall = s[store::kSetReportHideSmallVisitors].on != 0;
  o.smallLimit = s[store::kSetReportHideSmallVisitors].value;
  o.percentage = s[store::kSetPercentage].on != 0;
  o.top10 = s[store::kSetReportTop10].on != 0;
  return o;
}

// The correction is TimeCorrection's value times 24, rounded to the nearest integer (0.125 gives
// 3). A site number out of range gives 0.
int32_t CorrectionHours(const store::ProgramData& data, int site) {
  if (site < 0 || site >= static_cast<int>(data.sites.size())) return 0;
  return static_cast<int32_t>(
      std::lround(TimeCorrection(data.hostingProfiles, data.sites[static_cast<size_t>(site)]) * 24));
}

util::BigTime DefaultReportInterval() {
  util::BigTime t;
  t.all = 0;
  t.mode = 1;
  t.n = 90;
  // UpdateBigTime fills in the relative interval for the current time.
  UpdateBigTime(t, false);
  return t;
}

void ComputeLogReport(int report, TReports& r, const LogReportInput& in, const ReportOptions& options, util::Ui& ui) {
  ui.SetStatus("");
  r.rows.clear();
  r.sort.fill(views::kSortNone);
  r.ready = false;
  BarScales scales;
  // When the input has no database, an empty static one is used, so no month is selected and no
  // rows are built.
  static const LogDatabase kEmpty;
  LogReportInput input = in;
  if (!input.db) input.db = &kEmpty;
  const std::vector<size_t> months = SelectMonths(*input.db, r.interval, r.period);
  ui.StartBar(static_cast<int64_t>(months.size()));
  if (report == kReportTraffic)
    TrafficBuilder(r, input, options, r.rows, scales).Run(months, ui);
  else
    EntryReport(report, r, input, options, months, r.rows, scales, ui);
  ApplyScales(scales, r.rows);
  r.ready = true;
  // The view starts at the last heading: index 2 for two year groups and 0 for a single month.
  r.scrollPosition = LastHeadingPosition(r.rows);
  ui.SetStatus("");
  ui.EndBar();
}

ReportSet::ReportSet() {
  for (TReports& r : reports_) r.interval = DefaultReportInterval();
}

TReports& ReportSet::operator[](int report) {
  // Any number outside 1..kReportCount gives the filter report's table.
  return reports_[report >= 1 && report <= kReportCount ? report : kReportFilter];
}

const TReports& ReportSet::operator[](int report) const {
  return reports_[report >= 1 && report <= kReportCount ? report : kReportFilter];
}

void ReportSet::ReadSlots(const std::array<store::TReportSlot, store::kReportSlots>& slots) {
  static const store::TReportSlot kUnwritten;
  // Report n reads slot n - 1.
  for (int report = 1; report <= store::kReportSlots; ++report) {
    const store::TReportSlot& s = slots[static_cast<size_t>(report - 1)];
    TReports& r = reports_[static_cast<size_t>(report)];
    // Period and type are clamped to the ranges of their name lists, and the type is 0 for reports
    // without types. For example, a stored type of 99 becomes the last type.
    r.period = std::clamp(s.period, 0, static_cast<int32_t>(PeriodNames(report).size()) - 1);
    const int types = static_cast<int>(ReportTypeNames(report).size());
    r.reportType = types > 0 ? std::clamp(s.reportType, 0, types - 1) : 0;
    // A slot equal to a default-built one counts as never written and gets the last 90 days.
    r.interval = s == kUnwritten ? DefaultReportInterval() : s.interval;
    UpdateBigTime(r.interval, false);
  }
}

void ReportSet::WriteSlot(int report, std::array<store::TReportSlot, store::kReportSlots>& slots) const {
  // Numbers outside the slots are ignored, so the filter report is never stored.
  if (report < 1 || report > store::kReportSlots) return;
  store::TReportSlot& s = slots[static_cast<size_t>(report - 1)];
  const TReports& r = reports_[static_cast<size_t>(report)];
  s.period = r.period;
  s.reportType = r.reportType;
  s.interval = r.interval;
}

// Only the computed state is dropped; period, type and interval are kept.
void ReportSet::ClearTables() {
  for (TReports& r : reports_) {
    r.rows.clear();
    r.ready = false;
    r.sort.fill(views::kSortNone);
  }
}

bool ReportSet::CreateReports(int report, const LogReportInput& in, const ReportOptions& options, util::Ui& ui) {
  if (!IsLogReport(report) || computing_ || (busy && busy())) return false;
  // computing_ stays set for the whole computation, so any call made while it runs returns false.
  computing_ = true;
  ComputeLogReport(report, reports_[static_cast<size_t>(report)], in, options, ui);
  computing_ = false;
  return true;
}

}  // namespace vondrel::logs
