// Processing and re-reading of month files on real files in a temp folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "logs/db/log_data.h"
#include "logs/db/log_process.h"
#include "logs/db/log_process_test_util.h"
#include "logs/db/month_file.h"
#include "logs/db/visitor_build.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

using testutil::Line;
using testutil::TestSite;
using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

using testutil::Process;
using testutil::Read;

// Every visitor of every month read back, in order.
std::vector<TVisitor> AllVisitors(const LogDatabase& db) {
  std::vector<TVisitor> out;
  for (const TLogData& d : db.logData) {
    for (int32_t i = 0; i < d.visitors; ++i) {
      TVisitor v;
      // A failed read is recorded by EXPECT_TRUE without stopping the loop, and the visitor is
      // still appended.
      EXPECT_TRUE(ReadLogVisitor(d, i, v));
      out.push_back(std::move(v));
    }
  }
  return out;
}

const std::string kPage = "GET /index.html HTTP/1.1";

// Splits 200 lines between two logs by the parity of i (odd into a, even into b) and writes all of
// them to one log. Merging the two readers must give a March file identical to the single one.
TEST(LogDatabase, InterleavedFilesWriteTheSameMonthAsOneMergedFile) {
  std::string a, b, merged;
  for (int i = 0; i < 200; ++i) {
    const std::string client = "10.0.0." + std::to_string(i % 7 + 1);
    // i / 20 spreads the lines over days 1 to 10 of March and seven clients rotate by i % 7. Every
    // line with i % 3 == 0 asks for a picture instead of the page.
    const std::string line = Line(client, 2024, 3, 1 + i / 20, i % 20, i % 60, i % 13,
                                  i % 3 ? kPage : "GET /a.gif HTTP/1.1", 200, 10 + i);
    (i % 2 ? a : b) += line;
    merged += line;
  }
  TempDir one, two;
  TestSite single(one), split(two);
  single.AddLog("all.log", merged);
  split.AddLog("a.log", a);
  split.AddLog("b.log", b);
  Process(single);
  Process(split);
  const std::string bytes = ReadAll(single.MonthPath(2024, 3));
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == ReadAll(split.MonthPath(2024, 3)));
}

struct WindowCase {
  const char* name;
  int month1, day1, hour1, minute1, month2, day2, hour2, minute2;
  size_t visitors;
};

class VisitorWindow : public ::testing::TestWithParam<WindowCase> {};

// Two lines from one client. The case gives both times and how many visitors the month files must
// hold afterwards.
TEST_P(VisitorWindow, SplitsOnlyBeyondTheWindowOrTheMonth) {
  const WindowCase& c = GetParam();
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", Line("10.1.1.1", 2024, c.month1, c.day1, c.hour1, c.minute1, 0, kPage) +
                        Line("10.1.1.1", 2024, c.month2, c.day2, c.hour2, c.minute2, 0,
                             "GET /b.html HTTP/1.1"));
  Process(s);
  LogDatabase db;
  Read(s, db);
  EXPECT_EQ(AllVisitors(db).size(), c.visitors);
}

// The first two cases pin the split: 5 h 2 min apart stays one visitor, 5 h 3 min apart makes two.
// Midnight does not split a visitor; the month end does, since the lines land in different month
// files.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisitorWindow,
    ::testing::Values(WindowCase{"FiveHoursThreeMinutesApart", 3, 5, 10, 0, 3, 5, 15, 3, 2},
                      WindowCase{"FiveHoursTwoMinutesApart", 3, 5, 10, 0, 3, 5, 15, 2, 1},
                      WindowCase{"AcrossMidnight", 3, 5, 23, 50, 3, 6, 0, 10, 1},
                      WindowCase{"AcrossTheMonthEnd", 1, 31, 23, 50, 2, 1, 0, 10, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogDatabase, MonthEndSplitsIntoTwoMonthFiles) {
  TempDir dir;
  TestSite s(dir);
  // The same lines as AcrossTheMonthEnd, checked on the database: one visitor in each month.
  s.AddLog("a.log", Line("10.1.1.1", 2024, 1, 31, 23, 50, 0, kPage) +
                        Line("10.1.1.1", 2024, 2, 1, 0, 10, 0, kPage));
  Process(s);
  LogDatabase db;
  EXPECT_EQ(Read(s, db).kept, 2);
  ASSERT_EQ(db.months.size(), 2u);
  EXPECT_EQ(db.months[0].month, util::EncodeDate(2024, 1, 1));
  EXPECT_EQ(db.months[1].month, util::EncodeDate(2024, 2, 1));
  // January holds visitor 0, so February's range starts at 1 and global number 2 lies past every
  // file.
  EXPECT_EQ(db.logData[1].firstVisitor, 1);
  EXPECT_EQ(FindLogData(db, 1, true), 1);
  EXPECT_EQ(FindLogData(db, 2, true), -1);
  // The January entry is closed: a later month exists.
  ASSERT_EQ(s.site.logBases.size(), 2u);
  // logBases is newest first. Index 0 is February, still open; January at index 1 is closed.
  EXPECT_EQ(s.site.logBases[0].date, util::EncodeDate(2024, 2, 1));
  EXPECT_EQ(s.site.logBases[0].active, 0);
  EXPECT_EQ(s.site.logBases[1].active, 1);
}

TEST(LogDatabase, FifteenHundredHitsOfOneRequestMakeTwoVisitors) {
  std::string log;
  // The minute and second terms put the 1500 lines one second apart from 10:00:00. Every line is
  // the same page from one client, so only the hit count can split them.
  for (int i = 0; i < 1500; ++i) log += Line("10.2.2.2", 2024, 3, 5, 10, i / 60 % 60, i % 60, kPage);
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", log);
  Process(s);
  LogDatabase db;
  Read(s, db);
  const std::vector<TVisitor> v = AllVisitors(db);
  ASSERT_EQ(v.size(), 2u);
  // The split comes after 1000 hits, and the remaining 500 start a second visitor.
  EXPECT_EQ(v[0].hits.size(), 1000u);
  EXPECT_EQ(v[1].hits.size(), 500u);
  ASSERT_EQ(v[0].requests.size(), 1u);
  // All 1000 hits share one request entry, whose bytes are summed over them.
  EXPECT_EQ(v[0].requests[0].totalBytes, 100000u);
  // The second visitor's rows start right after the first visitor's single row.
  EXPECT_EQ(v[1].firstRow, v[0].firstRow + 1);
}

struct CounterCase {
  const char* name;
  std::string request;
  std::string agent;
  bool smart, noRobot;
  int counted;
};

class VisitorCounter : public ::testing::TestWithParam<CounterCase> {};

// Two hits from one client, a 100-byte request and a 50-byte picture. The options decide whether
// the visit is counted.
TEST_P(VisitorCounter, CountsAsTheOptionsSay) {
  const CounterCase& c = GetParam();
  TempDir dir;
  TestSite s(dir);
  s.options.smartCounter = c.smart;
  s.options.noRobotCounter = c.noRobot;
  s.AddLog("a.log", Line("10.3.3.3", 2024, 3, 5, 10, 0, 0, c.request, 200, 100, "-", c.agent) +
                        Line("10.3.3.3", 2024, 3, 5, 10, 0, 5, "GET /b.png HTTP/1.1", 200, 50, "-",
                             c.agent));
  Process(s);
  LogDatabase db;
  Read(s, db);
  ASSERT_EQ(db.months.size(), 1u);
  EXPECT_EQ(db.months[0].visitors, c.counted);
  // day[4] is 5 March, since days are 0-based, and hour 10 holds both hits.
  EXPECT_EQ(db.months[0].day[4].visitorHours[10].count, c.counted);
  // Traffic counts both hits, 100 + 50 = 150, whether or not the visitor is counted.
  EXPECT_EQ(db.months[0].traffic, 150);
}

const std::string kBrowser = "Mozilla/5.0 (Windows NT 10.0)";
const std::string kGooglebot = "Mozilla/5.0 (compatible; Googlebot/2.1)";

// With smartCounter, a visit of only pictures is not counted while a page or the root is.
// noRobotCounter leaves out the Googlebot agent.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisitorCounter,
    ::testing::Values(CounterCase{"PicturesSmartOn", "GET /a.gif HTTP/1.1", kBrowser, true, false, 0},
                      CounterCase{"PicturesSmartOff", "GET /a.gif HTTP/1.1", kBrowser, false, false, 1},
                      CounterCase{"PageSmartOn", kPage, kBrowser, true, false, 1},
                      CounterCase{"RootSmartOn", "GET / HTTP/1.1", kBrowser, true, false, 1},
                      CounterCase{"GooglebotNoRobotOn", kPage, kGooglebot, true, true, 0},
                      CounterCase{"GooglebotNoRobotOff", kPage, kGooglebot, true, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second run re-activates every log file so the same lines are processed again. The open March
// file must come out byte for byte the same.
TEST(LogDatabase, ProcessingTwiceWritesTheSameOpenMonth) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", testutil::GenerateLog(3, 3000, util::EncodeDateTime(2024, 3, 2, 0, 0, 0), 60));
  Process(s);
  LogDatabase db;
  Read(s, db);
  const std::string first = ReadAll(s.MonthPath(2024, 3));
  ASSERT_FALSE(first.empty());
  FreeLogData(db);
  for (store::TLogFile2& e : s.site.logFiles) e.active = 1;
  Process(s);
  EXPECT_TRUE(first == ReadAll(s.MonthPath(2024, 3)));
}

// January closes once February exists. Later January lines must then neither change its file nor
// reach the database.
TEST(LogDatabase, ClosedMonthIsNeitherRewrittenNorReadAgain) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("jan.log", Line("10.1.1.1", 2024, 1, 10, 10, 0, 0, kPage) +
                          Line("10.1.1.2", 2024, 1, 20, 10, 0, 0, kPage));
  s.AddLog("feb.log", Line("10.1.1.1", 2024, 2, 3, 10, 0, 0, kPage));
  Process(s);
  LogDatabase db;
  Read(s, db);
  FreeLogData(db);
  const std::string january = ReadAll(s.MonthPath(2024, 1));
  ASSERT_FALSE(january.empty());
  // More January lines arrive, in a file of their own and inside a
  // file that also reaches into February.
  s.AddLog("jan2.log", Line("10.9.9.9", 2024, 1, 25, 10, 0, 0, kPage));
  s.AddLog("both.log", Line("10.8.8.8", 2024, 1, 26, 10, 0, 0, kPage) +
                           Line("10.8.8.8", 2024, 2, 4, 10, 0, 0, kPage));
  for (store::TLogFile2& e : s.site.logFiles) e.active = 1;
  const ProcessResult r = Process(s);
  EXPECT_EQ(r.skipped, 2);  // jan.log and jan2.log
  EXPECT_TRUE(january == ReadAll(s.MonthPath(2024, 1)));
  Read(s, db);
  const std::vector<TVisitor> v = AllVisitors(db);
  ASSERT_EQ(v.size(), 4u);  // two in January, two in February
  EXPECT_EQ(v[3].ip, (std::array<uint8_t, 4>{10, 8, 8, 8}));
  // A skipped file contributed nothing and is no longer active.
  for (const store::TLogFile2& e : s.site.logFiles)
    if (e.path.ends_with("jan2.log")) EXPECT_EQ(e.active, 0);
}

// Each variant overwrites the March file and re-reads it. None may open, each must be listed as
// damaged, and its bytes must stay as written.
TEST(LogDatabase, DamagedMonthFilesAreIgnoredAndLeftInPlace) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", Line("10.1.1.1", 2024, 3, 10, 10, 0, 0, kPage));
  Process(s);
  const std::string path = s.MonthPath(2024, 3);
  const std::string good = ReadAll(path);
  std::string hugeRows = good;
  // Keeps the file's length but overwrites four bytes twelve from its end.
  hugeRows.replace(hugeRows.size() - 12, 4, "\x7F\xFF\xFF\xFF");
  // The variants: one byte short, one byte extra, only the first 24 bytes, empty, and the altered
  // bytes.
  const std::vector<std::string> damaged = {good.substr(0, good.size() - 1), good + "x",
                                            good.substr(0, 24), std::string(), hugeRows};
  for (const std::string& bytes : damaged) {
    WriteAll(path, bytes);
    LogDatabase db;
    const ReadResult r = Read(s, db);
    EXPECT_EQ(r.kept, 0);
    EXPECT_EQ(r.ignored, 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    // Named in the result and marked in the catalogue, the bytes untouched.
    EXPECT_EQ(r.damaged, std::vector<std::string>{"2024-March.dat"});
    EXPECT_TRUE(ReadAll(path) == bytes);
    ASSERT_EQ(s.site.logBases.size(), 1u);
    EXPECT_EQ(s.site.logBases[0].seen, kMonthDamaged);
    EXPECT_EQ(s.site.logBases[0].path, path);
    EXPECT_EQ(s.site.logBases[0].date, util::EncodeDate(2024, 3, 1));
  }
}

// Cuts one byte off a closed January and adds two foreign .dat files. The re-read must name only
// January, in either language, and keep its closed flag.
TEST(LogDatabase, DamagedClosedMonthIsNamedOnTheStatusLineAndKeepsItsLock) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", Line("10.1.1.1", 2024, 1, 10, 10, 0, 0, kPage) + Line("10.1.1.2", 2024, 2, 10, 10, 0, 0, kPage));
  Process(s);
  LogDatabase db;
  Read(s, db);
  FreeLogData(db);
  ASSERT_EQ(s.site.logBases.size(), 2u);
  ASSERT_EQ(s.site.logBases[1].active, 1);  // January is closed
  const std::string january = s.MonthPath(2024, 1);
  const std::string cut = ReadAll(january).substr(0, ReadAll(january).size() - 1);
  WriteAll(january, cut);
  // Foreign files beside it are ignored as before, whatever their bytes.
  const std::string folder = SiteFolder(s.site, s.options);
  WriteAll(folder + "notes.dat", "not a month");
  // A month file's bytes under a name that is no month's count as foreign, not damaged.
  WriteAll(folder + "2024-Marchx.dat", cut);

  // Language 1 gives the English text and 0 the other one; the check on "Damaged" tells them
  // apart.
  for (int language : {1, 0}) {
    util::ScopedLanguage lang(language);
    std::atomic<bool> cancel{false};
    vondrel::testing::ScriptedUi ui;
    const ReadResult r = ReadLogBases(s.site, folder, db, cancel, ui);
    EXPECT_EQ(r.kept, 1);
    // The three ignored files are January, notes.dat and 2024-Marchx.dat; February is kept.
    EXPECT_EQ(r.ignored, 3);
    EXPECT_EQ(r.damaged, std::vector<std::string>{"2024-January.dat"});
    EXPECT_EQ(ui.status, DamagedMonthsText(r.damaged));
    EXPECT_NE(ui.status.find("2024-January.dat"), std::string::npos);
    EXPECT_EQ(ui.status.find("Damaged") != std::string::npos, language == 1) << ui.status;
    FreeLogData(db);
  }
  ASSERT_EQ(s.site.logBases.size(), 2u);  // foreign files stay out of the catalogue
  EXPECT_EQ(s.site.logBases[1].seen, kMonthDamaged);
  EXPECT_EQ(s.site.logBases[1].active, 1);
  EXPECT_TRUE(ReadAll(january) == cut);

  // Unlocked, the next run rebuilds it from its logs.
  s.site.logBases[1].active = 0;
  for (store::TLogFile2& e : s.site.logFiles) e.active = 1;
  Process(s);
  const ReadResult r = Read(s, db);
  EXPECT_EQ(r.kept, 2);
  EXPECT_TRUE(r.damaged.empty());
  EXPECT_EQ(s.site.logBases[1].seen, kMonthSeen);
  EXPECT_EQ(AllVisitors(db).size(), 2u);
}

TEST(LogDatabase, MonthFileNames) {
  struct Case {
    const char* name;
    bool month;
  } cases[] = {{"2024-January.dat", true},  {"1999-December.dat", true}, {"2024-january.dat", false},
               {"2024-Jan.dat", false},     {"24-January.dat", false},   {"2024-January.dat.tmp", false},
               {"2024_January.dat", false}, {"notes.dat", false},        {"x024-May.dat", false}};
  // Names must match exactly: a four-digit year, "-", a capitalised full English month name and a
  // final ".dat".
  for (const Case& c : cases) {
    double month = 0;
    EXPECT_EQ(MonthFromFileName(c.name, month), c.month) << c.name;
  }
  double month = 0;
  ASSERT_TRUE(MonthFromFileName("2015-October.dat", month));
  EXPECT_EQ(month, util::EncodeDate(2015, 10, 1));
}

TEST(LogDatabase, ReadIntervalLimitsTheMonths) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", Line("10.1.1.1", 2024, 1, 10, 10, 0, 0, kPage) +
                        Line("10.1.1.1", 2024, 2, 10, 10, 0, 0, kPage) +
                        Line("10.1.1.1", 2024, 3, 10, 10, 0, 0, kPage));
  Process(s);
  // With the interval from 1 February to 1 March, February and March are kept and January counts
  // as ignored.
  s.site.readInterval = util::BigTime{0, util::EncodeDate(2024, 2, 1), util::EncodeDate(2024, 3, 1), 0, 0};
  s.site.viewPosition[0] = 50;
  LogDatabase db;
  const ReadResult r = Read(s, db);
  EXPECT_EQ(r.kept, 2);
  EXPECT_EQ(r.ignored, 1);
  ASSERT_EQ(db.months.size(), 2u);
  EXPECT_EQ(db.months[0].month, util::EncodeDate(2024, 2, 1));
  // 50 lies past the rows of the two kept months, so the saved position goes back to 0.
  EXPECT_EQ(s.site.viewPosition[0], 0);
}

// Month files of the older formats, built byte by byte: no host string in
// the visitor records; version 0 has no header and no hour tables.
std::string OldMonthFile(int version) {
  // Appends the value's raw bytes in host byte order.
  auto put = [](std::string& out, auto v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
  auto str = [&](std::string& out, const std::string& s) {
    put(out, static_cast<uint16_t>(s.size()));
    out += s;
  };
  std::string f;
  f += std::string("\x0A\x00\x00\x01", 4);
  str(f, "");                                   // cookie
  put(f, util::EncodeDateTime(2009, 5, 3, 14, 0, 0));
  f += std::string("\x00\x01\x02", 3);          // duration
  f += '\x01';
  str(f, "http://a.example/");
  f += '\x00';                                  // no user agents
  put(f, uint16_t{1});
  str(f, kPage);
  put(f, uint16_t{200});
  put(f, uint32_t{777});
  put(f, uint16_t{1});
  f += std::string("\x00\x00\x00", 3);
  put(f, uint16_t{200});
  put(f, int32_t{777});
  f += '\x01';
  f += '\x00';
  put(f, uint16_t{1});
  // a, the size of the visitor part, is taken before the statistics are written; b is taken after
  // them. Both are written into the trailer.
  const uint32_t a = static_cast<uint32_t>(f.size());
  if (version == 2) f += "Version: 2.0        ";
  // Writes 31 days whatever the month. Only day 3 carries traffic and a list entry, and every
  // other list is the single value -1.
  for (int day = 1; day <= 31; ++day) {
    put(f, int64_t{day == 3 ? 777 : 0});
    put(f, int32_t{day == 3 ? 1 : 0});
    for (int list = 0; list < 5; ++list) {
      if (day == 3 && list == 0) {
        put(f, int32_t{0});
        str(f, "");
        str(f, "");
        put(f, int64_t{777});
        put(f, int32_t{1});
        put(f, int32_t{255});
        put(f, int16_t{0});
        put(f, int16_t{0});
      } else {
        put(f, int32_t{-1});
      }
    }
    // Only version 2 adds 48 hour entries per day; version 0 has neither these nor the header
    // text.
    if (version == 2)
      for (int h = 0; h < 48; ++h) {
        put(f, int64_t{h == 14 && day == 3 ? 777 : 0});
        put(f, int32_t{h == 14 && day == 3 ? 1 : 0});
      }
  }
  const uint32_t b = static_cast<uint32_t>(f.size()) - a;
  put(f, uint32_t{0});
  put(f, int32_t{0});
  put(f, a);
  put(f, b);
  put(f, uint32_t{1});
  put(f, uint32_t{3});
  put(f, util::EncodeDate(2009, 5, 1));
  return f;
}

class OldFormat : public ::testing::TestWithParam<int> {};

TEST_P(OldFormat, ReadsVisitorsAndSummaries) {
  TempDir dir;
  TestSite s(dir);
  const std::string folder = SiteFolder(s.site, s.options);
  std::filesystem::create_directories(folder);
  WriteAll(folder + "2009-May.dat", OldMonthFile(GetParam()));
  LogDatabase db;
  ASSERT_EQ(Read(s, db).kept, 1);
  EXPECT_EQ(db.logData[0].version, GetParam());
  EXPECT_EQ(db.totalRows, 3);
  EXPECT_EQ(db.months[0].traffic, 777);
  EXPECT_EQ(db.months[0].visitors, 1);
  EXPECT_EQ(db.months[0].days, 31);
  // day[2] is 3 May. Hour 14 has an amount only where the file holds hour tables, so version 0
  // reads 0.
  EXPECT_EQ(db.months[0].day[2].visitorHours[14].amount, GetParam() == 2 ? 777 : 0);
  TVisitor v;
  ASSERT_TRUE(ReadLogVisitor(db.logData[0], 0, v));
  EXPECT_EQ(v.host, "");
  EXPECT_EQ(v.referers.at(0).text, "http://a.example/");
  EXPECT_EQ(v.requests.at(0).text, kPage);
  EXPECT_EQ(v.hits.at(0).size, 777);
  EXPECT_EQ(v.durationSeconds, 2);
}

INSTANTIATE_TEST_SUITE_P(Versions, OldFormat, ::testing::Values(0, 2));

TEST(LogDatabase, CookieOfRequest) {
  const struct {
    const char* request;
    const char* cookie;
  } cases[] = {
      {"GET /Cookie_ab12cd HTTP/1.1", "ab12cd"},
      {"GET /Cookie_x.php?uid77=1 HTTP/1.1", "uid77"},
      {"GET /Cookie_x.php HTTP/1.1", ""},
      {"GET /Cookie_ HTTP/1.1", ""},
      {"GET /index.html HTTP/1.1", ""},
  };
  // Per the cases, the cookie is the text after "/Cookie_" up to the space, or for a ".php"
  // request the name of its query parameter. No query, or nothing after the prefix, gives an empty
  // cookie.
  for (const auto& c : cases) EXPECT_EQ(CookieOfRequest(c.request), c.cookie) << c.request;
}

TEST(LogDatabase, RealLogProcessesAndReadsBack) {
  const std::string shared = vondrel::testing::SharedFixtures();
  // Runs only where the shared fixture log exists; otherwise the test is skipped.
  if (shared.empty()) GTEST_SKIP() << "shared fixtures absent";
  const std::string path = shared + "logs/logparser_hackers-access.log";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixture absent";
  TempDir dir;
  TestSite s(dir);
  s.site.logFiles.push_back(store::TLogFile2{path, "", 1, 0, 0, 0, 0});
  const ProcessResult r = Process(s);
  EXPECT_GT(r.lines, 1000);
  EXPECT_GT(r.visitors, 10);
  LogDatabase db;
  Read(s, db);
  ASSERT_FALSE(db.logData.empty());
  EXPECT_EQ(db.totalVisitors, r.visitors);
  int64_t hits = 0;
  for (const TVisitor& v : AllVisitors(db)) hits += static_cast<int64_t>(v.hits.size());
  // Every processed line must come back as exactly one hit of some visitor.
  EXPECT_EQ(hits, r.lines);
  ASSERT_EQ(s.site.logFiles.size(), 1u);
  EXPECT_EQ(s.site.logFiles[0].seen, 1);
  // The catalogue stores the first 256 bytes of the log as its head.
  EXPECT_EQ(s.site.logFiles[0].head, ReadAll(path).substr(0, 256));
}

}  // namespace
}  // namespace vondrel::logs

namespace vondrel::logs {
namespace {

struct CorrectionCase {
  int32_t hostingIndex;
  uint8_t inUse, boxTicked;
  int32_t hours;
  double days;
};

TEST(LogDatabase, TimeCorrectionComesFromTheSitesHostingProfile) {
  // Profile 0 holds 9 hours, so a lookup of the wrong profile would show. Hours outside 0..23 and
  // absent or unused profiles give 0.
  const CorrectionCase cases[] = {
      {1, 1, 1, 3, 3 / 24.0},  {1, 1, 0, 5, 5 / 24.0},  // the box does not switch the hours off
      {1, 1, 1, 23, 23 / 24.0}, {1, 1, 1, 0, 0},      {-1, 1, 1, 3, 0},  // no profile
      {7, 1, 1, 3, 0},  // index past the profiles
      {1, 0, 1, 3, 0},  // deleted profile
      {1, 1, 1, 24, 0}, {1, 1, 1, -2, 0},  // hours the time arithmetic does not take
  };
  for (const CorrectionCase& c : cases) {
    std::vector<store::TDownloads> profiles(2);
    profiles[0].inUse = 1;
    profiles[0].correctionHours = 9;
    profiles[1].inUse = c.inUse;
    profiles[1].timeCorrectionOn = c.boxTicked;
    profiles[1].correctionHours = c.hours;
    store::TAccounts site;
    site.hostingIndex = c.hostingIndex;
    EXPECT_DOUBLE_EQ(TimeCorrection(profiles, site), c.days) << c.hostingIndex << " " << c.hours;
  }
}

}  // namespace
}  // namespace vondrel::logs

namespace vondrel::logs {
namespace {

// A cancelled run leaves no part-written month behind, whether it ran on one
// thread or parsed and wrote on threads of their own.
TEST(LogDatabase, CancelledRunLeavesNoPartMonth) {
  // Runs once with everything on one thread and once with separate parser and writer threads.
  for (const bool writerThread : {false, true}) {
    TempDir dir;
    TestSite s(dir);
    s.options.writerThread = s.options.parserThread = writerThread;
    s.AddLog("a.log", testutil::GenerateLog(21, 60000, util::EncodeDateTime(2024, 3, 1, 0, 0, 0), 10, 3000));
    std::atomic<bool> cancel{false};
    testutil::CancellingUi ui(cancel, 10);  // after about 40000 lines: visitor records have reached the file
    const ProcessResult r = ProcessLogs(s.site, s.options, cancel, ui);
    EXPECT_TRUE(r.cancelled);
    // No month file may exist after the cancel, even though visitor records had been written.
    EXPECT_FALSE(std::filesystem::exists(s.MonthPath(2024, 3))) << writerThread;
    EXPECT_EQ(s.site.logFiles[0].seen, 0);  // the catalogue as it was
  }
}

}  // namespace
}  // namespace vondrel::logs
