// The traffic reports over month files made by a real processing run: the
// Traffic report against totals computed straight from the log lines, and
// the grouping, ordering and heading rules of the other reports.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include <gtest/gtest.h>

#include "logs/db/log_data.h"
#include "logs/parse/log_generator.h"
#include "logs/db/log_process_test_util.h"
#include "logs/reports/report_format.h"
#include "logs/reports/report_list.h"
#include "logs/reports/report_search.h"
#include "logs/reports/report_text.h"
#include "logs/reports/reports.h"
#include "testing/scripted_ui.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using testutil::Line;
using testutil::TestSite;
using views::TReportData;

// ---- the independent computation: plain splitting of the lines ----------

struct RawLine {
  std::string client;
  // A date-time value; SplitLog keeps only lines where this is not 0.
  double time = 0;
  int64_t size = 0;
  std::string request, referer, agent;
};

// Parses the bracketed "dd/Mon/yyyy:hh:mm:ss" stamp; a parse failure or an unknown month name
// gives 0.
double RawTime(const std::string& text) {
  int d, y, h, m, s;
  char mon[4] = {};
  // %3c stores exactly three characters without a terminator, so the zeroed fourth byte ends the
  // month name for strcmp.
  if (std::sscanf(text.c_str(), "%d/%3c/%d:%d:%d:%d", &d, mon, &y, &h, &m, &s) != 6) return 0;
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(mon, kMonths[i]) == 0) return util::EncodeDateTime(y, i + 1, d, h, m, s);
  return 0;
}

// The quoted field starting at `at` (just after its opening quote); a quote
// after a backslash does not end it. Moves `at` past the closing quote.
std::string Quoted(const std::string& l, size_t& at) {
  size_t end = at;
  while (end < l.size() && !(l[end] == '"' && l[end - 1] != '\\')) ++end;
  std::string out = l.substr(at, end - at);
  // Without a closing quote, `at` stops at the end of the line.
  at = std::min(l.size(), end + 1);
  return out;
}

// Splits on '\n', drops a trailing '\r' and skips blank lines. The client is the text before the
// first space, the time comes from the brackets, and the request, referer and agent are the quoted
// fields in that order.
std::vector<RawLine> SplitLog(const std::string& text) {
  std::vector<RawLine> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string l = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.find_first_not_of(' ') == std::string::npos) continue;
    RawLine r;
    r.client = l.substr(0, l.find(' '));
    const size_t open = l.find('['), close = l.find(']');
    if (open != std::string::npos && close != std::string::npos && close > open)
      r.time = RawTime(l.substr(open + 1, close - open - 1));
    size_t at = l.find("] \"");
    if (close != std::string::npos && at != std::string::npos) {
      // Moves past `] "` to the first character of the request.
      at += 3;
      r.request = Quoted(l, at);
      char status[16] = {}, size[32] = {};
      // Status and size follow the request; a size of "-" leaves the size at 0.
      if (std::sscanf(l.c_str() + at, "%15s %31s", status, size) == 2 && std::strcmp(size, "-") != 0)
        r.size = std::atoll(size);
      at = l.find('"', at);
      if (at != std::string::npos) r.referer = Quoted(l, ++at);
      // The agent is looked for only when a referer was found.
      at = at == std::string::npos ? at : l.find('"', at);
      if (at != std::string::npos) r.agent = Quoted(l, ++at);
    }
    if (r.time != 0) out.push_back(std::move(r));
  }
  return out;
}

// A number unique to each month: March 2024 gives 2024 * 12 + 3 = 24291.
int MonthKey(double t) {
  const util::DateParts p = util::DecodeDateTime(t);
  return p.year * 12 + p.month;
}

struct DayTotals {
  int64_t bytes = 0;
  int32_t visitors = 0;
};

// Lines without a time stamp (garbage) are no requests. Visitors: from each line not yet taken, the same client's lines no later
// than 0.21 day and in the same month, up to 1000 hits, 500 requests, 255
// referers or 255 user agents. Everything counted (no smart counter, no
// robot rule); bytes and visitors go to the day of the first hit.
std::map<int32_t, DayTotals> RawDays(const std::vector<RawLine>& lines) {
  std::map<int32_t, DayTotals> days;
  // Marks lines that are already part of a visitor, so each line counts once.
  std::vector<bool> taken(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (taken[i]) continue;
    const RawLine& first = lines[i];
    std::set<std::string> requests, referers, agents;
    size_t hits = 0;
    int64_t bytes = 0;
    for (size_t j = i; j < lines.size(); ++j) {
      // The lines must be in time order, because the scan stops at the first line that is past the
      // 0.21-day window or in another month.
      if (lines[j].time > first.time + 0.21 || MonthKey(lines[j].time) != MonthKey(first.time)) break;
      // Other clients' lines are skipped but stay free for later visitors.
      if (taken[j] || lines[j].client != first.client) continue;
      taken[j] = true;
      bytes += lines[j].size;
      ++hits;
      requests.insert(lines[j].request);
      if (!lines[j].referer.empty()) referers.insert(lines[j].referer);
      if (!lines[j].agent.empty()) agents.insert(lines[j].agent);
      // Reaching a limit ends this visitor, so the client's next line starts a new visitor.
      if (hits >= 1000 || requests.size() >= 500 || referers.size() >= 255 || agents.size() >= 255) break;
    }
    // The key is the whole-day part of the first hit's time.
    DayTotals& d = days[static_cast<int32_t>(first.time)];
    d.bytes += bytes;
    d.visitors += 1;
  }
  return days;
}

// ---- month files from a real processing run -----------------------------

struct Site {
  // dir comes first because TestSite is built with it.
  testing::TempDir dir;
  TestSite test{dir};
  LogDatabase db;
  CountryTable countries;
  testing::ScriptedUi ui;

  // Processes `log` (everything counts unless counted is false) and re-reads.
  void Build(const std::string& log, bool everyoneCounts = true) {
    // With the smart counter and robot rule off, every client counts, as in RawDays.
    if (everyoneCounts) test.options.smartCounter = test.options.noRobotCounter = false;
    test.options.countries = &countries;
    test.AddLog("access.log", log);
    std::atomic<bool> cancel{false};
    // Processing writes the month files, and the re-read loads them into db.
    ASSERT_FALSE(ProcessLogs(test.site, test.options, cancel, ui).writeFailed);
    ReadLogBases(test.site, SiteFolder(test.site, test.options), db, cancel, ui);
  }
  LogReportInput Input() const {
    LogReportInput in;
    in.db = &db;
    in.countries = &countries;
    in.domain = "example.com";
    return in;
  }
  TReports Report(int report, int period, int type, const ReportOptions& o = {},
                  util::BigTime interval = util::BigTime{}) {
    TReports r;
    r.period = period;
    r.reportType = type;
    r.interval = interval;
    ComputeLogReport(report, r, Input(), o, ui);
    return r;
  }
};

// A fixed interval from `from` to `to`, with `all` off.
util::BigTime Fixed(double from, double to) {
  util::BigTime t;
  t.all = 0;
  t.from = from;
  t.to = to;
  return t;
}

class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override { util::interfaceLanguage = 1; }
};

// Compares bytes and visitors for each day with RawDays, and checks that the heading totals equal
// the sum of their rows.
void ExpectTrafficByDayMatches(const std::string& log) {
  Site s;
  s.Build(log);
  const std::map<int32_t, DayTotals> raw = RawDays(SplitLog(log));
  const TReports r = s.Report(kReportTraffic, kByDay, kTrafficVisitors);
  ASSERT_TRUE(r.ready);
  std::map<int32_t, DayTotals> shown;
  int64_t headingBytes = 0, rowBytes = 0;
  for (const TReportData& row : r.rows) {
    if (row.IsHeading()) {
      headingBytes += static_cast<int64_t>(row.amount);
      continue;
    }
    rowBytes += static_cast<int64_t>(row.amount);
    // The integer part of periodDate is the day, the same key that RawDays uses.
    shown[static_cast<int32_t>(row.periodDate)] = {static_cast<int64_t>(row.amount), row.count};
  }
  EXPECT_EQ(headingBytes, rowBytes);
  int checked = 0;
  for (const auto& [day, totals] : raw) {
    if (day < util::EncodeDate(2000, 1, 1)) continue;  // lines without a time
    ASSERT_TRUE(shown.count(day)) << util::FormatDateTime("dd.mm.yyyy", day);
    EXPECT_EQ(shown[day].bytes, totals.bytes) << util::FormatDateTime("dd.mm.yyyy", day);
    EXPECT_EQ(shown[day].visitors, totals.visitors) << util::FormatDateTime("dd.mm.yyyy", day);
    ++checked;
  }
  // More than one day must be compared for the check to mean anything.
  EXPECT_GT(checked, 1);
  for (const auto& [day, totals] : shown)  // days without lines show nothing
    if (!raw.count(day)) {
      EXPECT_EQ(totals.bytes + totals.visitors, 0);
    }
}

TEST_F(ReportsTest, TrafficByDayAgreesWithTheGeneratedLog) {
  // Lines are generated until 3 Feb, so the log crosses the month boundary and gives two month
  // groups.
  LogGenerator g(11, util::EncodeDate(2024, 1, 29), 60);
  std::string log;
  while (g.time() < util::EncodeDate(2024, 2, 3)) g.AppendLine(log);
  ExpectTrafficByDayMatches(log);
}

TEST_F(ReportsTest, TrafficByDayAgreesWithARealLog) {
  const std::string fixtures = testing::SharedFixtures();
  if (fixtures.empty()) GTEST_SKIP() << "no shared fixtures";
  const std::string log = testing::ReadAll(fixtures + "logs/logparser_hackers-access.log");
  ASSERT_FALSE(log.empty());
  ExpectTrafficByDayMatches(log);
}

TEST_F(ReportsTest, TrafficByDayShowsADayWithoutVisitorsAsAnEmptyRow) {
  Site s;
  s.Build(Line("1.1.1.1", 2024, 1, 1, 10, 0, 0, "GET /a.html HTTP/1.1", 200, 500) +
          Line("1.1.1.2", 2024, 1, 3, 10, 0, 0, "GET /a.html HTTP/1.1", 200, 700));
  const TReports r = s.Report(kReportTraffic, kByDay, kTrafficVisitors, {},
                              Fixed(util::EncodeDate(2024, 1, 1), util::EncodeDate(2024, 1, 3)));
  ASSERT_EQ(r.rows.size(), 4u);
  // "(3)" counts all three days, including the empty one; the amount is 500 + 700.
  EXPECT_EQ(r.rows[0].label, "January 2024     (3)");
  EXPECT_EQ(r.rows[0].amount, 1200);
  EXPECT_EQ(r.rows[1].label, "1  -  Mon");
  EXPECT_EQ(r.rows[2].label, "2  -  Tue");
  // Formatting the empty day against its heading gives empty count and amount texts.
  const ReportRowText empty = FormatReportRow(r.rows[2], &r.rows[0]);
  EXPECT_EQ(empty.count + empty.amount, "");
  EXPECT_EQ(r.rows[3].amount, 700);
  EXPECT_EQ(r.scrollPosition, 0);
}

TEST_F(ReportsTest, TrafficByYearHasNoHeadingAndCountriesByYearOneGroupPerYear) {
  Site s;
  s.countries.countries = {{"AA", "AAA", "Aland", "Aland"}};
  s.countries.ranges = {{0x0A000000u, 0x0AFFFFFFu, 0}};
  std::string log;
  // Two years, two months each and two clients each; a line is 100 * month bytes, so 300 in March
  // and 1100 in November.
  for (int y : {2023, 2024})
    for (int m : {3, 11})
      for (const char* ip : {"10.0.0.1", "10.0.0.2"})
        log += Line(ip, y, m, 5, 10, 0, 0, "GET /a.html HTTP/1.1", 200, 100 * m);
  s.Build(log);
  const TReports traffic = s.Report(kReportTraffic, kByYear, kTrafficVisitors);
  ASSERT_EQ(traffic.rows.size(), 2u);
  EXPECT_EQ(traffic.rows[0].label, "2023");
  // Four visitors: two clients in each of the two months.
  EXPECT_EQ(traffic.rows[0].count, 4);
  EXPECT_EQ(traffic.rows[0].amount, 2 * 300 + 2 * 1100);
  EXPECT_EQ(traffic.rows[1].label, "2024");

  const TReports countries = s.Report(kReportCountries, kByYear, 0);
  ASSERT_EQ(countries.rows.size(), 4u);
  // Each year is a heading followed by Aland, which makes four rows.
  EXPECT_EQ(countries.rows[0].label, "2023");  // a single entry: no suffix, no totals
  EXPECT_EQ(countries.rows[0].amount, 0);
  EXPECT_EQ(countries.rows[0].periodDate, util::EncodeDate(2023, 1, 1));
  EXPECT_EQ(countries.rows[1].label, "Aland");
  EXPECT_EQ(countries.rows[1].count, 4);  // both months of the year
  EXPECT_EQ(countries.rows[3].amount, 2 * 300 + 2 * 1100);
  // The last heading, "2024", is at index 2.
  EXPECT_EQ(countries.scrollPosition, 2);
}

// Two months; Bland carries more traffic than Aland; Cland has one
// visitor; Dland is seen in January only.
std::string CountryLog() {
  std::string log;
  const std::pair<const char*, int> hits[] = {{"10.0.0.1", 300}, {"10.0.0.2", 300}, {"20.0.0.1", 900},
                                              {"20.0.0.2", 900}, {"30.0.0.1", 5000}};
  for (int m : {1, 2})
    for (const auto& [ip, size] : hits) log += Line(ip, 2024, m, 10, 12, 0, 0, "GET /a.html HTTP/1.1", 200, size);
  // The Dland lines go first because they are dated 9 Jan, before the other lines, which keeps the
  // log in time order.
  log.insert(0, Line("40.0.0.1", 2024, 1, 9, 8, 0, 0, "GET /a.html HTTP/1.1", 200, 10) +
                    Line("40.0.0.2", 2024, 1, 9, 8, 0, 0, "GET /a.html HTTP/1.1", 200, 10));
  return log;
}

void CountryTables(CountryTable& t) {
  t.countries = {{"AA", "AAA", "Aland", "Aland"}, {"BB", "BBB", "Bland", "Bland"},
                 {"CC", "CCC", "Cland", "Cland"}, {"DD", "DDD", "Dland", "Dland"}};
  // One address range per country: 10.x, 20.x, 30.x and 40.x.
  t.ranges = {{0x0A000000u, 0x0AFFFFFFu, 0}, {0x14000000u, 0x14FFFFFFu, 1},
              {0x1E000000u, 0x1EFFFFFFu, 2}, {0x28000000u, 0x28FFFFFFu, 3}};
}

std::vector<std::string> Labels(const std::vector<TReportData>& rows) {
  std::vector<std::string> out;
  for (const TReportData& r : rows) out.push_back(r.label);
  return out;
}

TEST_F(ReportsTest, CountriesByMonthSortByTrafficAndHideSingleVisitors) {
  Site s;
  CountryTables(s.countries);
  s.Build(CountryLog());
  const TReports r = s.Report(kReportCountries, kByMonth, 0);
  // Cland's single visitor is hidden by the smallLimit of 1, and the rest are ordered by traffic:
  // Bland 1800, Aland 600, Dland 20.
  EXPECT_EQ(Labels(r.rows), (std::vector<std::string>{"January 2024     (3)", "Bland", "Aland", "Dland",
                                                      "February 2024     (2)", "Bland", "Aland"}));
  EXPECT_EQ(r.rows[0].count, 6);
  // The heading totals leave out the hidden Cland row and its 5000 bytes.
  EXPECT_EQ(r.rows[0].amount, 1800 + 600 + 20);
  EXPECT_EQ(r.rows[4].periodDate, util::EncodeDate(2024, 2, 1));
  // maxCount and maxAmount are the largest values in the row's group.
  EXPECT_EQ(r.rows[1].maxCount, 2);
  EXPECT_EQ(r.rows[1].maxAmount, 1800);

  ReportOptions all;
  all.hideSmall = false;
  const TReports shown = s.Report(kReportCountries, kByMonth, 0, all);
  // Without hiding, Cland joins the group and comes first with its 5000 bytes.
  EXPECT_EQ(shown.rows[0].label, "January 2024     (4)");
  EXPECT_EQ(shown.rows[1].label, "Cland");
}

TEST_F(ReportsTest, SearchReportKeepsOnlyTheMatchingMonthWithCounts) {
  Site s;
  CountryTables(s.countries);
  s.Build(CountryLog());
  const TReports r = s.Report(kReportCountries, kByMonth, 0);
  // Only the January group matches; its heading is recounted as "(1)" with the totals of the kept
  // row.
  const std::vector<TReportData> f = FilterReport(r.rows, "dland");
  ASSERT_EQ(Labels(f), (std::vector<std::string>{"January 2024     (1)", "Dland"}));
  EXPECT_EQ(f[0].count, 2);
  EXPECT_EQ(f[0].amount, 20);
  EXPECT_EQ(Labels(FilterReport(r.rows, "land")).size(), 7u);
  EXPECT_TRUE(FilterReport(r.rows, "nowhere").empty());
  // Results are 1-based positions after the start: Aland at index 2 is 3, the February Aland at
  // index 6 is 7, and then -1.
  EXPECT_EQ(FindReportRow(r.rows, "aland", 0), 3);
  EXPECT_EQ(FindReportRow(r.rows, "aland", 3), 7);
  EXPECT_EQ(FindReportRow(r.rows, "aland", 7), -1);
}

TEST_F(ReportsTest, SearchReportDropsEmptySubGroupHeadings) {
  auto row = [](const char* label, int32_t kind) {
    TReportData r;
    r.label = label;
    r.kind = kind;
    // Entries get a count equal to their kind, and headings get 0.
    r.count = kind > 0 ? kind : 0;
    return r;
  };
  const std::vector<TReportData> rows = {row("May     (3)", -1), row("Google     (2)", -3), row("red car", 2),
                                         row("blue", 1),         row("Yandex", -3),          row("car", 4),
                                         row("June", -1),        row("Google", -3),          row("tree", 1)};
  const std::vector<TReportData> f = FilterReport(rows, "car");
  // May keeps red car (2) and car (4), so its count is 6. Google's suffix is recounted, Yandex
  // gets "(1)" appended directly, and June loses its only entry and disappears.
  EXPECT_EQ(Labels(f), (std::vector<std::string>{"May     (2)", "Google     (1)", "red car", "Yandex(1)", "car"}));
  EXPECT_EQ(f[0].count, 6);
}

TEST_F(ReportsTest, SearchWordsSplitPhrasesAndFilesByTypeKeepTypeOrder) {
  Site s;
  std::string log;
  int n = 0;
  // Two phrases with two visitors each, all arriving from a Google search referer.
  for (const char* q : {"big+red+car", "a+red+car"})
    for (int v = 0; v < 2; ++v)
      log += Line("10.0.0." + std::to_string(++n), 2024, 3, 1, 10, 0, 0, "GET /a.html HTTP/1.1", 200, 100,
                  std::string("http://www.google.com/search?q=") + q);
  // Three files with two visitors each; the image lines carry 9000 bytes, the others 50.
  for (const char* f : {"/f.zip", "/p.html", "/i.gif"})
    for (int v = 0; v < 2; ++v)
      log += Line("10.0.1." + std::to_string(++n), 2024, 3, 1, 11, 0, 0, std::string("GET ") + f + " HTTP/1.1",
                  200, f[1] == 'i' ? 9000 : 50);
  s.Build(log);
  const TReports words = s.Report(kReportSearch, kByMonth, kSearchWords);
  // "red" and "car" come from both phrases, so 4; "big" from one, so 2; "a" gets no row.
  EXPECT_EQ(Labels(words.rows), (std::vector<std::string>{"March 2024     (3)", "red", "car", "big"}));
  EXPECT_EQ(words.rows[1].count, 4);
  EXPECT_EQ(words.rows[3].count, 2);

  const TReports engines = s.Report(kReportSearch, kByMonth, kSearchPhrasesByEngine);
  EXPECT_EQ(Labels(engines.rows),
            (std::vector<std::string>{"March 2024     (2)", "Google     (2)", "big red car", "a red car"}));

  const TReports types = s.Report(kReportFiles, kByMonth, kFilesTypes);
  // The groups keep type order even though Images carries the most bytes.
  EXPECT_EQ(Labels(types.rows),
            (std::vector<std::string>{"March 2024     (3)", "Files", "html, php, ...", "Images"}));
  EXPECT_GT(types.rows[3].amount, types.rows[2].amount);

  const TReports all = s.Report(kReportFiles, kByMonth, kFilesAll);
  // With kFilesAll, each type is a sub-heading of kind -3 followed by its files; a type with a
  // single file shows no count suffix.
  EXPECT_EQ(Labels(all.rows), (std::vector<std::string>{"March 2024     (4)", "Files", "f.zip", "html, php, ...     (2)",
                                                         "a.html", "p.html", "Images", "i.gif"}));
  EXPECT_EQ(all.rows[1].kind, -3);
}

TEST_F(ReportsTest, HoursByMonthAverageOverDaysWithTraffic) {
  Site s;
  std::string log;
  // Two days with traffic in March; hour 10 has 2 and 4 visitors.
  for (int i = 0; i < 2; ++i) log += Line("10.0.0." + std::to_string(i + 1), 2024, 3, 1, 10, 0, 0, "GET /a.html HTTP/1.1", 200, 100);
  for (int i = 0; i < 4; ++i) log += Line("10.0.1." + std::to_string(i + 1), 2024, 3, 7, 10, 0, 0, "GET /a.html HTTP/1.1", 200, 100);
  s.Build(log);
  const TReports r = s.Report(kReportTraffic, kByMonth, kTrafficVisitorHours);
  // One month heading and 24 hour rows.
  ASSERT_EQ(r.rows.size(), 25u);
  EXPECT_EQ(r.rows[11].label, "10");
  // Hour 10 is row 11, after the heading: (2 + 4) / 2 = 3 visitors and (200 + 400) / 2 = 300
  // bytes.
  EXPECT_EQ(r.rows[11].count, 3);
  EXPECT_EQ(r.rows[11].amount, 300);

  LogReportInput in = s.Input();
  in.correctionHours = -3;
  TReports byDay;
  byDay.period = kByDay;
  byDay.reportType = kTrafficRequestHours;
  byDay.interval = Fixed(util::EncodeDate(2024, 3, 1), util::EncodeDate(2024, 3, 1));
  ComputeLogReport(kReportTraffic, byDay, in, {}, s.ui);
  ASSERT_EQ(byDay.rows.size(), 25u);
  EXPECT_EQ(byDay.rows[0].label, "01 March 2024     (24)");
  EXPECT_EQ(byDay.rows[1].label, "21");   // hour 0 shifted by -3
  EXPECT_EQ(byDay.rows[11].count, 2);     // requests of hour 10
}

TEST_F(ReportsTest, WithoutMonthFilesOnlyBlankHeadingsOrNothing) {
  Site s;
  s.Build("");
  EXPECT_TRUE(s.Report(kReportCountries, kByMonth, 0).rows.empty());
  // With no months, even traffic by year, which closes one group with an empty label, gives no
  // rows.
  EXPECT_TRUE(s.Report(kReportTraffic, kByYear, kTrafficVisitors).rows.empty());
}

TEST_F(ReportsTest, SlotsKeepPeriodTypeAndIntervalAndFreshSlotsCoverNinetyDays) {
  // All-default slots count as never written, so every report gets the 90-day interval.
  std::array<store::TReportSlot, store::kReportSlots> slots{};
  ReportSet set;
  set.ReadSlots(slots);
  EXPECT_EQ(set[kReportFiles].interval.mode, 1);
  EXPECT_EQ(set[kReportFiles].interval.n, 90);
  set[kReportFiles].period = kByYear;
  set[kReportFiles].reportType = kFilesImages;
  set.WriteSlot(kReportFiles, slots);
  ReportSet back;
  back.ReadSlots(slots);
  EXPECT_EQ(back[kReportFiles].period, kByYear);
  EXPECT_EQ(back[kReportFiles].reportType, kFilesImages);
  // The stored type 99 is out of range and is clamped on reading.
  slots[kReportAgents - 1].reportType = 99;
  back.ReadSlots(slots);
  EXPECT_EQ(back[kReportAgents].reportType, kAgentsOriginal);
  util::NullUi ui;
  // The filter report is not a log report, so CreateReports refuses it.
  EXPECT_FALSE(back.CreateReports(kReportFilter, {}, {}, ui));
}

TEST_F(ReportsTest, CountsFromDamagedFilesSaturateInsteadOfWrapping) {
  WorkingList list;
  // Adding the same label again merges the entries, and the count stops at INT32_MAX instead of
  // wrapping.
  list.Add("x", -1, -1, INT32_MAX - 5, 1);
  list.Add("x", -1, -1, 100, 1);
  list.Add("y", -1, -1, INT32_MAX, 1);
  ASSERT_EQ(list.entries().size(), 2u);
  EXPECT_EQ(list.entries()[0].count, INT32_MAX);
  std::vector<TReportData> rows;
  BarScales scales;
  CloseGroup(list.entries(), "May", 1, GroupRules{}, scales, rows);
  EXPECT_EQ(rows[0].count, INT32_MAX);
  EXPECT_EQ(FilterReport(rows, "x")[0].count, INT32_MAX);
}

TEST_F(ReportsTest, TextAndCsvQuoteLabelsAndNeverPrintControlBytes) {
  TReports r;
  r.interval.all = 1;
  r.period = kByMonth;
  TReportData h;
  h.label = "May 2024     (2)";
  h.kind = -1;
  h.count = 3;
  h.amount = 3072;
  TReportData a;
  a.label = "evil\x1b]0;x\a";
  a.kind = a.count = 1;
  a.amount = 1024;
  TReportData b = a;
  b.label = "x,\"y\"";
  b.kind = b.count = 2;
  b.amount = 2048;
  r.rows = {h, a, b};
  // With a size unit of 1024, the heading's 3072 bytes show as "3  KB"; the unit is set back to 1
  // at the end of the test.
  util::sizeUnit = 1024;
  const std::string text = ReportAsText(kReportAgents, r);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("\nMay 2024     (2)  3      3  KB\n"), std::string::npos) << text;
  // Control bytes become '?', and each share is the row's part of the heading totals, 1 of 3
  // giving 33%.
  EXPECT_NE(text.find("\n  evil?]0;x?      1 33%      1 33%\n"), std::string::npos) << text;
  // The CSV doubles quotes inside a label and quotes labels that contain a comma or a quote.
  EXPECT_EQ(ReportAsCsv(r),
            "kind,label,count,amount,count_share,amount_share,period\n"
            "period,May 2024     (2),3,3072,,,\n"
            "row,evil?]0;x?,1,1024,33,33,\n"
            "row,\"x,\"\"y\"\"\",2,2048,67,67,\n");
  util::sizeUnit = 1;
}

}  // namespace
}  // namespace vondrel::logs
