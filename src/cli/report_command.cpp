// vondrel-cli report SITE KIND [options]
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/command.h"
#include "cli/report_args.h"
#include "core/file_ops.h"
#include "core/site_report.h"
#include "logs/reports/interval.h"
#include "logs/reports/report_html.h"
#include "logs/reports/report_text.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::cli {
namespace {

constexpr char kReportUsage[] =
    "Usage: vondrel-cli [--data DIR] report SITE KIND [options]\n"
    "\n"
    "  Prints a traffic report of SITE as the report view shows it. KIND is one\n"
    "  of: traffic, countries, files, referrers, search, agents.\n"
    "\n"
    "  --type T            the report type: its number from 0 in button order, or\n"
    "                      its English button text (\"Visitors by Hours\", \"Words\")\n"
    "  --period P          day, month or year\n"
    "  --from YYYY-MM-DD --to YYYY-MM-DD\n"
    "  --last N            the last N days\n"
    "  --all               all time\n"
    "                      (type, period and interval default to the report's own)\n"
    "  --hide-small N      leave out rows with N visitors or fewer\n"
    "  --show-small        keep every row\n"
    "  --blank, --no-blank show or hide the headings of empty periods\n"
    "  --unit U            byte, kb or mb for the amounts of the rows\n"
    "  --csv               CSV with raw numbers (amounts in bytes) instead of text\n"
    "  --html FILE         also save the report as one HTML page with charts\n"
    "                      (self-contained: no scripts, nothing loaded from elsewhere)\n"
    "\n"
    "  Options apply to this run only; the stored settings stay as they are.\n"
    "  Damaged month files are named on stderr (exit code 1) and left out.\n";

// Returns the report constant for a lower-case name, or 0 for an unknown one; the comparison is
// case-sensitive, so the caller lowers the text first.
int KindReport(const std::string& kind) {
  const std::pair<const char*, int> kinds[] = {{"traffic", logs::kReportTraffic},     {"countries", logs::kReportCountries},
                                               {"files", logs::kReportFiles},         {"referrers", logs::kReportReferrers},
                                               {"search", logs::kReportSearch},       {"agents", logs::kReportAgents}};
  for (const auto& [name, report] : kinds)
    if (kind == name) return report;
  return 0;
}

}  // namespace

// Arguments are read from index 0, so options may come before, between or after SITE and KIND.
// Every option is checked before the data is opened. The stored report definition is copied, this
// run's changes are applied to the copy, and the result is printed.
int ReportCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kReportUsage, stdout);
    return kDone;
  }
  std::vector<std::string> plain;
  std::string type, period, html, error;
  IntervalArgs interval;
  long hideSmall = -1;
  bool showSmall = false, csv = false;
  int blank = -1;
  int64_t unit = 0;
  for (size_t i = 0; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    // Takes the option's value and moves `i` past it; false when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= c.args.size()) return false;
      out = c.args[++i];
      return true;
    };
    std::string v;
    // The interval options are offered first, so IntervalArgs owns --from, --to, --last and --all.
    const int taken = interval.Take(c.args, i, error);
    if (taken < 0) return UsageError(error, kReportUsage);
    if (taken > 0) continue;
    if (a == "--type") {
      if (!value(type)) return UsageError("--type needs a value", kReportUsage);
    } else if (a == "--period") {
      if (!value(period)) return UsageError("--period needs a value", kReportUsage);

    } else if (a == "--hide-small") {
      // The threshold may be 0..1000000000. A value that is not a number leaves hideSmall negative
      // and is refused.
      if (!value(v) || (hideSmall = Number(v, 1000000000)) < 0)
        return UsageError("--hide-small needs a number", kReportUsage);
    } else if (a == "--show-small") {
      showSmall = true;
    } else if (a == "--blank" || a == "--no-blank") {
      // `blank` has three states: -1 not given, 1 for --blank and 0 for --no-blank. The last one
      // given wins.
      blank = a == "--blank";
    } else if (a == "--unit") {
      if (!value(v)) return UsageError("--unit needs byte, kb or mb", kReportUsage);
      v = Lower(v);
      // The unit is the number of bytes per displayed unit: 1, 1024 or 1048576. Zero marks an
      // unknown name.
      unit = v == "byte" ? 1 : v == "kb" ? 1024 : v == "mb" ? 1048576 : 0;
      if (unit == 0) return UsageError("--unit needs byte, kb or mb", kReportUsage);
    } else if (a == "--csv") {
      csv = true;
    } else if (a == "--html") {
      if (!value(html) || html.empty()) return UsageError("--html needs a file name", kReportUsage);
    } else if (a.rfind("--", 0) == 0) {
      return UsageError("unknown option " + a, kReportUsage);
    } else {
      plain.push_back(a);
    }
  }
  if (plain.size() != 2) return UsageError("report needs SITE and KIND", kReportUsage);
  const int report = KindReport(Lower(plain[1]));
  if (report == 0) return UsageError("unknown report kind \"" + plain[1] + "\"", kReportUsage);
  // The combination is checked on a throwaway BigTime before the site is opened. This is why the
  // later Apply on r.interval can ignore its result.
  if (util::BigTime probe; !interval.Apply(probe, error)) return UsageError(error, kReportUsage);
  if (showSmall && hideSmall >= 0) return UsageError("--hide-small and --show-small exclude each other", kReportUsage);

  core::HeadlessData h(ui);
  const int site = OpenSite(h, c, plain[0], false);
  if (site < 0) return kFailed;

  // The report's stored definition, then this run's changes.
  logs::ReportSet stored;
  stored.ReadSlots(h.data.reportSlots);
  // `r` is a copy of the stored definition, so the overrides below change this run only.
  logs::TReports r = stored[report];
  if (!type.empty()) {
    const std::vector<std::string> names = logs::ReportTypeNamesEn(report);
    // --type is first read as an index (0..100). Otherwise it is matched case-insensitively
    // against the English type names, so "words" finds "Words". Either way, the index must be
    // below the number of names.
    long index = Number(type, 100);
    for (size_t k = 0; index < 0 && k < names.size(); ++k)
      if (Lower(names[k]) == Lower(type)) index = static_cast<long>(k);
    if (index < 0 || index >= static_cast<long>(names.size()))
      return UsageError("no type \"" + type + "\" in this report", kReportUsage);
    r.reportType = static_cast<int32_t>(index);
  }
  if (!period.empty()) {
    const std::string p = Lower(period);
    // -1 marks an unknown period and is refused on the next line.
    r.period = p == "day" ? logs::kByDay : p == "month" ? logs::kByMonth : p == "year" ? logs::kByYear : -1;
    if (r.period < 0) return UsageError("--period needs day, month or year", kReportUsage);
  }
  // An interval that was not given leaves the stored one in place.
  interval.Apply(r.interval, error);
  logs::ReportOptions options = logs::ReportOptionsFrom(h.data.settings);
  // --show-small only switches hiding off; the stored smallLimit is left as it is.
  if (showSmall) options.hideSmall = false;
  if (hideSmall >= 0) {
    options.hideSmall = true;
    options.smallLimit = static_cast<int32_t>(hideSmall);
  }
  if (blank >= 0) options.showBlank = blank == 1;
  // util::sizeUnit is set at namespace scope, so it affects every amount formatted later in this
  // process.
  if (unit != 0) util::sizeUnit = unit;

  std::vector<std::string> damaged;
  // The report is filled into `r`, and month files that could not be read are collected in
  // `damaged`.
  core::ComputeSiteReport(h, site, report, r, options, ui, &damaged);
  const std::string out = csv ? logs::ReportAsCsv(r) : logs::ReportAsText(report, r);
  std::fwrite(out.data(), 1, out.size(), stdout);
  // The HTML page is written only with --html. It replaces any existing file with mode 0644, and
  // the site's stored name goes with the report.
  const bool written =
      html.empty() ||
      core::ReplaceFile(html, logs::ReportAsHtml(report, r, h.data.sites[static_cast<size_t>(site)].name), 0644);
  if (!written) Fail("cannot write " + util::Utf8ToCp1251(html));
  // The report leaves damaged months out; that must not pass for complete.
  for (const std::string& path : damaged) Fail(core::DamagedMonthLine(path));
  // A damaged month or an unwritten HTML file makes the exit code kFailed, even though the text
  // report was printed.
  return damaged.empty() && written ? kDone : kFailed;
}

}  // namespace vondrel::cli
