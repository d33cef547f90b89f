/*
 * Matches a visitor against one data row of the Countries, Files, Referrers, Search and Agents
 * reports. ReportRowKeyOf walks up from the row to collect the date of its period heading and the
 * label of its nearest sub-group heading. ReportRowSpan turns that key into a half-open time
 * range. ReportRowMatches picks a rule by report and compares the row's label with the visitor's
 * pages, requests, referers, search sites, user agents or country. The anonymous helpers each
 * serve one report.
 */
#include "logs/reports/report_row_filter.h"

#include <algorithm>
#include <cmath>

#include "logs/classify/classify_tables.h"
#include "logs/reports/report_entries.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

// The label of a heading without the count suffix "     (n)".
std::string WithoutCount(const std::string& label) {
  // rfind cuts only the last suffix, so earlier text in the label that looks like one is kept.
  // "Yandex     (12)" becomes "Yandex"; a label without the suffix comes back whole.
  const size_t at = label.rfind("     (");
  return at == std::string::npos ? label : label.substr(0, at);
}

bool FilesMatch(const ReportRowKey& k, const TVisitor& v) {
  // File-type rows are labelled by the type's display name, so any page whose type maps to that
  // name matches.
  if (k.reportType == kFilesTypes) {
    for (const TVisitorPage& p : v.pages)
      if (FileTypeName(p.fileType) == k.label) return true;
    return false;
  }
  for (const TVisitorPage& p : v.pages)
    if (p.text == k.label) return true;
  // The report keys its rows by the raw page path: a row of an encoded or
  // non-GET path names no display text.
  for (const TVisitorRequest& r : v.requests) {
    // Requests with no path cannot match. The page-names view compares the label with PageName of
    // the path, and every other view compares it with the raw path.
    if (r.pagePath.empty()) continue;
    const std::string_view key = k.reportType == kFilesPageNames ? PageName(r.pagePath) : r.pagePath;
    if (key == k.label) return true;
  }
  return false;
}

bool SearchMatch(const ReportRowKey& k, const TVisitor& v) {
  if (k.reportType == kSearchLinks) {
    for (const TVisitorReferer& r : v.referers)
      if (r.text == k.label) return true;
    return false;
  }
  // The table is indexed by TRefererSite::engine; the per-site check below keeps the index inside
  // it.
  const auto engines = SearchEngines();
  std::string_view host, phrase;
  // Site-and-phrase rows are labelled "host (phrase)". The first " (" splits the label, and the
  // label must end in ')'. For "example.org (cheap tea)": open = 11, host = "example.org", phrase
  // = substr(13, 23 - 11 - 3 = 9) = "cheap tea". An empty label fails at find, so back() is never
  // reached.
  if (k.reportType == kSearchSitesPhrases) {
    const size_t open = k.label.find(" (");
    if (open == std::string::npos || k.label.back() != ')') return false;
    host = std::string_view(k.label).substr(0, open);
    phrase = std::string_view(k.label).substr(open + 2, k.label.size() - open - 3);
  }
  for (const TRefererSite& s : v.refererSites) {
    // A site whose engine index falls outside the table takes part in no rule, not even the phrase
    // rules.
    if (s.engine < 0 || static_cast<size_t>(s.engine) >= engines.size()) continue;
    const std::string_view name = engines[static_cast<size_t>(s.engine)].name;
    switch (k.reportType) {
      case kSearchPhrases:
        if (s.phrase == k.label) return true;
        break;
      case kSearchPhrasesByEngine:
        if (s.phrase == k.label && name == k.engine) return true;
        break;
      case kSearchWords:
        // This is a substring test, so a word also matches inside a longer word: "tea" matches the
        // phrase "steam iron".
        if (s.phrase.find(k.label) != std::string::npos) return true;
        break;
      case kSearchWordsByEngine:
        if (s.phrase.find(k.label) != std::string::npos && name == k.engine) return true;
        break;
      case kSearchSitesPhrases:
        if (s.host == host && s.phrase == phrase) return true;
        break;
      case kSearchEngines:
        if (name == k.label) return true;
        break;
      default: break;
    }
  }
  return false;
}

bool AgentsMatch(const ReportRowKey& k, const TVisitor& v) {
  // reportType 0 compares the robot name, 1 the system, 2 the browser, and any other value the
  // full agent text.
  for (const TVisitorUserAgent& u : v.userAgents) {
    const std::string& field = k.reportType == 0   ? u.robot
                               : k.reportType == 1 ? u.system
                               : k.reportType == 2 ? u.browser
                                                   : u.text;
    if (field == k.label) return true;
  }
  return false;
}

// The search stops below kUnknownCountry, so the index fits in uint8_t and never equals the
// unknown code. The first of duplicate names wins, and a missing table or name gives
// kUnknownCountry.
uint8_t CountryByName(const CountryTable* t, const std::string& name) {
  if (!t) return kUnknownCountry;
  for (size_t i = 0; i < t->countries.size() && i < kUnknownCountry; ++i)
    if (t->countries[i].name == name) return static_cast<uint8_t>(i);
  return kUnknownCountry;
}

}  // namespace

bool ReportRowKeyOf(int report, int reportType, int period, const std::vector<views::TReportData>& rows,
                    size_t row, ReportRowKey& out) {
  // Only data rows of reports kReportCountries..kReportAgents have a key. Headings and positions
  // past the end are refused.
  if (report < kReportCountries || report > kReportAgents || row >= rows.size() || rows[row].IsHeading())
    return false;
  // The key is reset first, so an engine left over from an earlier call cannot stay in it.
  out = ReportRowKey{};
  out.report = report;
  out.reportType = reportType;
  out.period = period;
  out.label = rows[row].label;
  bool engineSeen = false;
  // The walk goes from `row` itself down to index 0. `row` is a data row, so the first sub-group
  // heading met is the nearest one. The walk ends at the first period heading, so sub-groups above
  // that heading are never taken.
  for (size_t i = row + 1; i-- > 0;) {
    const views::TReportData& r = rows[i];
    if (r.kind == -3 && !engineSeen) {
      out.engine = WithoutCount(r.label);
      engineSeen = true;
    }
    if (r.kind == -1) {
      out.periodDate = r.periodDate;
      return true;
    }
  }
  // There is no period heading above the row. `out` is then partly filled and must not be used.
  return false;
}

TimeSpan ReportRowSpan(const ReportRowKey& key) {
  TimeSpan s;
  s.from = key.periodDate;
  // Dates are day counts, so a daily row spans [d, d + 1).
  if (key.period == kByDay) {
    s.to = s.from + 1;
    return s;
  }
  const util::DateParts p = util::DecodeDateTime(key.periodDate);
  // Any period other than day or month counts as twelve months. The month is carried into the
  // year, and the day is clamped to the target month. 31 Jan 2024 by month gives m = 1, so the end
  // is Feb 2024 with day min(31, 29) = 29. Mar 2023 by year gives m = 14, which is Mar 2024.
  const int months = key.period == kByMonth ? 1 : 12;
  const int m = p.month - 1 + months;
  const int year = p.year + m / 12, month = m % 12 + 1;
  s.to = util::EncodeDate(year, month, std::min(p.day, util::DaysInMonth(year, month))) +
         (key.periodDate - std::floor(key.periodDate));
  return s;
}

bool ReportRowMatches(const ReportRowKey& k, const TVisitor& v, const CountryTable* countries) {
  switch (k.report) {
    case kReportCountries: {
      // The country comes from the visitor's IP and host through the table and is compared with
      // the code of the row's name.
      const uint8_t c = countries ? HostToCountry(*countries, IPFromBytes(v.ip), v.host) : kUnknownCountry;
      return c == CountryByName(countries, k.label);
    }
    case kReportFiles: return FilesMatch(k, v);
    case kReportReferrers:
      // Referers with empty text are skipped. The label may equal the referer's host or its full
      // text, so host rows and link rows share this rule.
      for (const TVisitorReferer& r : v.referers)
        if (!r.text.empty() && (r.host == k.label || r.text == k.label)) return true;
      return false;
    case kReportSearch: return SearchMatch(k, v);
    case kReportAgents: return AgentsMatch(k, v);
    default: return false;
  }
}

}  // namespace vondrel::logs
