// The fixed texts of the reports: report names, period names, the type
// buttons of each report, and the month and weekday names the headings use.
// Texts in the interface language (cp1251). Interface thread.
#pragma once
#include <string>
#include <vector>

namespace vondrel::logs {

// Reports are numbered 1..14: 1..7 summarise the sales book, 8..13 are the
// traffic reports, 14 the filter (search) report. Stored in the report slots.
constexpr int kReportCount = 14;
enum ReportNumber : int {
  kReportGlobal = 1,
  kReportProducts = 2,
  kReportRegistrators = 3,
  kReportAffiliates = 4,
  kReportOffers = 5,
  kReportSalesCountries = 6,
  kReportMoney = 7,
  kReportTraffic = 8,
  kReportCountries = 9,
  kReportFiles = 10,
  kReportReferrers = 11,
  kReportSearch = 12,
  kReportAgents = 13,
  kReportFilter = 14,
};
inline bool IsLogReport(int report) { return report >= kReportTraffic && report <= kReportAgents; }
// The log strip's tab t (1..7) shows report t + kLogTabReportOffset (8..14);
// tab 0 is the log itself.
constexpr int kLogTabReportOffset = kReportTraffic - 1;
inline int ReportOfLogTab(int tab) {
  return tab >= 1 && tab <= kReportFilter - kLogTabReportOffset ? tab + kLogTabReportOffset : 0;
}

// Type buttons of the reports, by index.
enum TrafficType : int { kTrafficVisitors = 0, kTrafficVisitorHours = 1, kTrafficRequestHours = 2 };
enum FilesType : int { kFilesOther = 0, kFilesPages = 1, kFilesPageNames = 2, kFilesImages = 3, kFilesAll = 4,
                       kFilesTypes = 5 };
enum ReferrersType : int { kReferrersDomains = 0, kReferrersLinks = 1 };
enum SearchType : int { kSearchPhrases = 0, kSearchPhrasesByEngine = 1, kSearchWords = 2, kSearchWordsByEngine = 3,
                        kSearchSitesPhrases = 4, kSearchLinks = 5, kSearchEngines = 6 };
enum AgentsType : int { kAgentsBots = 0, kAgentsSystems = 1, kAgentsBrowsers = 2, kAgentsOriginal = 3 };
// Periods of the traffic reports.
enum ReportPeriod : int { kByDay = 0, kByMonth = 1, kByYear = 2 };

std::string ReportName(int report);
// The period names a report offers: by day, month, year for 8..13; by month, year otherwise.
std::vector<std::string> PeriodNames(int report);
// The type buttons of a report, in order; empty when it has none.
std::vector<std::string> ReportTypeNames(int report);
// The same in English whatever the language (the command line's --type).
std::vector<std::string> ReportTypeNamesEn(int report);
// What the counts of a report's rows are, where the type does not say it:
// the hour reports of Traffic by month or year show rounded averages,
// "average per day" / "в среднем за день". Empty otherwise.
std::string FigureText(int report, int reportType, int period);
// The name of file type 0, 1 or 2 as the Files report names it.
std::string FileTypeName(int type);

// "January" ... / "Январь" ... by the interface language.
std::string MonthName(int month);
// "Mon" ... / "Пн" ... of a date.
std::string WeekdayAbbrev(double date);
// "mmmm yyyy", "dd mmmm yyyy" and "yyyy" of a date.
std::string MonthYearText(double date);
std::string DayMonthYearText(double date);
std::string YearText(double date);

}  // namespace vondrel::logs
