// Integrity of processing runs on real files: a month is rebuilt, never
// added to; a run stopped anywhere leaves each month file as it was or as a
// whole run writes it; every line counts in the month of its own date; many
// log files within a low open-file limit; months too large for the format.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "logs/db/log_data.h"
#include "logs/db/log_process.h"
#include "logs/db/log_process_test_util.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

using testutil::Line;
using testutil::TestSite;
using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;

using testutil::Process;

void ReadBack(TestSite& s, LogDatabase& db) { testutil::Read(s, db); }

// Reads the months back so that the catalogue knows them, as the program
// does after each run.
void Catalogue(TestSite& s) {
  LogDatabase db;
  ReadBack(s, db);
  FreeLogData(db);
}

// Every file of the site folder: name -> bytes.
std::map<std::string, std::string> SiteFiles(const TestSite& s) {
  std::map<std::string, std::string> files;
  const std::string folder = SiteFolder(s.site, s.options);
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = ReadAll(e.path().string());
  return files;
}

const std::string kPage = "GET /index.html HTTP/1.1";

TEST(LogIntegrity, MonthFoundOnDiskIsRebuiltNotContinued) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", testutil::GenerateLog(5, 3000, util::EncodeDateTime(2024, 3, 2, 0, 0, 0), 60));
  Process(s);
  const std::string first = ReadAll(s.MonthPath(2024, 3));
  ASSERT_FALSE(first.empty());
  // The catalogue does not list the month (never read back, or lost): the
  // month on disk must not be continued with the same lines again.
  ASSERT_TRUE(s.site.logBases.empty());
  for (store::TLogFile2& e : s.site.logFiles) e.active = 1;
  Process(s);
  EXPECT_TRUE(first == ReadAll(s.MonthPath(2024, 3)));
  EXPECT_EQ(SiteFiles(s).size(), 1u);  // no temporaries left
}

TEST(LogIntegrity, CancelledRunAndVanishedLogsKeepTheOpenMonth) {
  for (const bool writerThread : {false, true}) {
    TempDir dir;
    TestSite s(dir);
    s.options.writerThread = writerThread;
    s.AddLog("a.log", testutil::GenerateLog(21, 3000, util::EncodeDateTime(2024, 3, 1, 0, 0, 0), 60));
    Process(s);
    Catalogue(s);
    const std::string before = ReadAll(s.MonthPath(2024, 3));
    ASSERT_FALSE(before.empty());
    s.AddLog("b.log", testutil::GenerateLog(22, 60000, util::EncodeDateTime(2024, 3, 5, 0, 0, 0), 10, 3000));
    std::atomic<bool> cancel{false};
    testutil::CancellingUi ui(cancel, 10);  // visitor records of this run have reached the disk
    EXPECT_TRUE(ProcessLogs(s.site, s.options, cancel, ui).cancelled);
    EXPECT_TRUE(before == ReadAll(s.MonthPath(2024, 3))) << writerThread;
    EXPECT_EQ(SiteFiles(s).size(), 1u);

    // Both logs gone: the open month stays, the run names them.
    std::filesystem::remove(dir.file("a.log"));
    std::filesystem::remove(dir.file("b.log"));
    ProcessResult r = Process(s);
    std::sort(r.unreadableLogs.begin(), r.unreadableLogs.end());
    EXPECT_EQ(r.unreadableLogs, (std::vector<std::string>{dir.file("a.log"), dir.file("b.log")}));
    EXPECT_NE(r.status.find("log files not read: 2"), std::string::npos) << r.status;
    EXPECT_EQ(RunProblems(r), "Log file missing or unreadable: " + dir.file("a.log") +
                                  "\rLog file missing or unreadable: " + dir.file("b.log") + "\r");
    EXPECT_TRUE(before == ReadAll(s.MonthPath(2024, 3)));
  }
}

// A log cut short while it is being read is named, like a missing one.
TEST(LogIntegrity, LogCutWhileReadIsNamed) {
  TempDir dir;
  TestSite s(dir);
  // The cut comes at the first month, before the second chunk is read.
  s.options.writerThread = s.options.parserThread = false;
  s.AddLog("a.log", testutil::GenerateLog(41, 30000, util::EncodeDateTime(2024, 3, 1, 0, 0, 0), 60));
  ASSERT_GT(std::filesystem::file_size(dir.file("a.log")), 2u << 20);
  s.options.interruptAt = [&](RunPoint p) {
    if (p == RunPoint::kMonthOpen) std::filesystem::resize_file(dir.file("a.log"), 1u << 20);
    return false;
  };
  const ProcessResult r = Process(s);
  EXPECT_EQ(r.unreadableLogs, std::vector<std::string>{dir.file("a.log")});
  EXPECT_GT(r.lines, 0);
}

// Counts the calls of one point and stops the run at the n-th.
struct StopCase {
  const char* name;
  RunPoint point;
  int at;
  bool writerThread;
};

class InterruptedRun : public ::testing::TestWithParam<StopCase> {};

// Two runs: the first writes October; the second rewrites October and adds
// November and December, and is stopped. Each month file is then as before
// the second run or as a whole second run writes it, and the next run writes
// them all as a whole run does.
TEST_P(InterruptedRun, LeavesMonthsWholeAndTheNextRunFinishesThem) {
  const StopCase& c = GetParam();
  const auto prepare = [&](TestSite& s) {
    s.options.writerThread = c.writerThread;
    s.AddLog("a.log", testutil::GenerateLog(31, 4000, util::EncodeDateTime(2024, 10, 20, 0, 0, 0), 120, 300));
    Process(s);
    Catalogue(s);
    s.AddLog("b.log", testutil::GenerateLog(32, 12000, util::EncodeDateTime(2024, 10, 28, 0, 0, 0), 600, 300, true));
  };
  TempDir cleanDir, dir;
  TestSite clean(cleanDir), s(dir);
  prepare(clean);
  ASSERT_FALSE(Process(clean).cancelled);
  const auto whole = SiteFiles(clean);
  ASSERT_GE(whole.size(), 3u) << whole.rbegin()->first;  // October 2024 to at least December

  prepare(s);
  const auto before = SiteFiles(s);
  int calls = 0;
  s.options.interruptAt = [&](RunPoint p) { return p == c.point && ++calls == c.at; };
  EXPECT_TRUE(Process(s).cancelled);
  EXPECT_EQ(calls, c.at);
  for (const auto& [name, bytes] : SiteFiles(s)) {
    if (name.ends_with(".new")) continue;  // what a killed run leaves
    const bool asBefore = before.count(name) && before.at(name) == bytes;
    const bool asWhole = whole.count(name) && whole.at(name) == bytes;
    EXPECT_TRUE(asBefore || asWhole) << name;
  }
  s.options.interruptAt = nullptr;
  ASSERT_FALSE(Process(s).cancelled);
  EXPECT_TRUE(SiteFiles(s) == whole);
}

INSTANTIATE_TEST_SUITE_P(
    Points, InterruptedRun,
    ::testing::Values(StopCase{"BeforeTheFirstMonthCloses", RunPoint::kMonthClose, 1, true},
                      StopCase{"BetweenMonths", RunPoint::kMonthOpen, 2, true},
                      StopCase{"BetweenMonthsOneThread", RunPoint::kMonthOpen, 3, false},
                      StopCase{"BeforeTheRenames", RunPoint::kRenamesStart, 1, true},
                      StopCase{"AfterTheFirstRename", RunPoint::kRename, 1, true},
                      StopCase{"AfterTheSecondRename", RunPoint::kRename, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Traffic by day, read from the month files' statistics.
std::map<double, int64_t> TrafficByDay(TestSite& s) {
  LogDatabase db;
  ReadBack(s, db);
  std::map<double, int64_t> out;
  for (const TMonthSummary& m : db.months)
    for (int d = 0; d < m.days; ++d)
      if (m.day[static_cast<size_t>(d)].traffic != 0) out[m.month + d] = m.day[static_cast<size_t>(d)].traffic;
  FreeLogData(db);
  return out;
}

struct HostileLine {
  int year, month, day, hour, minute;
  int size;
};

struct HostileCase {
  const char* name;
  std::vector<HostileLine> lines;
  int closedYear = 0, closedMonth = 0;  // a month the catalogue has closed
};

class HostileLog : public ::testing::TestWithParam<HostileCase> {};

// Lines lie between 08:00 and 14:00, so no visitor runs past midnight and
// the traffic of a day is exactly the bytes of its lines.
TEST_P(HostileLog, TrafficByDayFollowsTheLinesDates) {
  const HostileCase& c = GetParam();
  std::string log;
  std::map<double, int64_t> expected;
  int64_t closedLines = 0;
  int n = 0;
  for (const HostileLine& l : c.lines) {
    const std::string client = "10.0.0." + std::to_string(1 + n++ % 3);
    log += Line(client, l.year, l.month, l.day, l.hour, l.minute, 0, kPage, 200, l.size);
    if (l.year == c.closedYear && l.month == c.closedMonth)
      ++closedLines;
    else
      expected[util::EncodeDate(l.year, l.month, l.day)] += l.size;
  }
  for (const bool writerThread : {false, true}) {
    TempDir dir;
    TestSite s(dir);
    s.options.writerThread = writerThread;
    if (c.closedYear) {
      store::TLogFile2 closed;
      closed.active = 1;  // closed
      closed.date = util::EncodeDate(c.closedYear, c.closedMonth, 1);
      s.site.logBases.push_back(closed);
    }
    s.AddLog("a.log", log);
    const ProcessResult r = Process(s);
    EXPECT_EQ(r.skippedLines, closedLines);
    EXPECT_EQ(r.lines + r.skippedLines, static_cast<int64_t>(c.lines.size()));
    if (closedLines)
      EXPECT_NE(r.status.find("lines of closed months left out: " + std::to_string(closedLines)),
                std::string::npos)
          << r.status;
    s.site.logBases.clear();  // read every month back
    EXPECT_EQ(TrafficByDay(s), expected) << writerThread;
  }
}

std::vector<HostileLine> Days2015(std::vector<HostileLine> extra, size_t at) {
  std::vector<HostileLine> lines;
  for (int day = 10; day <= 20; ++day)
    for (int k = 0; k < 6; ++k) lines.push_back({2015, 10, day, 8 + k, k * 7, 100 * day + k});
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileLog,
    ::testing::Values(
        HostileCase{"OneLineInYear9999", Days2015({{9999, 12, 31, 9, 0, 5000}}, 20)},
        HostileCase{"OctoberLinesAfterNovember",
                    {{2015, 10, 30, 9, 0, 1},
                     {2015, 11, 1, 10, 0, 2},
                     {2015, 10, 31, 11, 0, 40},
                     {2015, 10, 15, 12, 0, 800},
                     {2015, 11, 1, 12, 30, 16000},
                     {2015, 11, 2, 9, 0, 320000}}},
        HostileCase{"OneLineOfAnEarlierYear", Days2015({{2003, 2, 3, 9, 0, 7}}, 30)},
        HostileCase{"LinesOfAClosedMonth",
                    {{2015, 9, 29, 9, 0, 1},
                     {2015, 10, 1, 9, 0, 20},
                     {2015, 9, 30, 10, 0, 300},
                     {2015, 10, 2, 9, 0, 4000}},
                    2015, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// A line with a far future date gets a month of its own, but that month
// closes nothing: the real months stay open, so the next run still takes
// their new lines.
TEST(LogIntegrity, MonthInTheFutureClosesNoRealMonth) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", Line("10.0.0.1", 2015, 10, 10, 9, 0, 0, kPage, 200, 100) +
                        Line("10.0.0.2", 9999, 12, 31, 9, 0, 0, kPage, 200, 5000));
  Process(s);
  Catalogue(s);
  ASSERT_EQ(s.site.logBases.size(), 2u);
  for (const store::TLogFile2& e : s.site.logBases) EXPECT_EQ(e.active, 0) << e.path;
  s.AddLog("b.log", Line("10.0.0.3", 2015, 10, 11, 9, 0, 0, kPage, 200, 70));
  for (store::TLogFile2& e : s.site.logFiles) e.active = 1;
  const ProcessResult r = Process(s);
  EXPECT_EQ(r.skippedLines, 0);
  const std::map<double, int64_t> expected{{util::EncodeDate(2015, 10, 10), 100},
                                           {util::EncodeDate(2015, 10, 11), 70},
                                           {util::EncodeDate(9999, 12, 31), 5000}};
  EXPECT_EQ(TrafficByDay(s), expected);
}

// More log files than the open-file limit lets the process keep open: a
// child with a limit of 64 descriptors reads all 300 and writes the same
// month files as a run at the normal limit.
TEST(LogIntegrity, ManyLogFilesWithinALowOpenFileLimit) {
  constexpr int kFiles = 300;
  const auto prepare = [](TestSite& s) {
    for (int i = 0; i < kFiles; ++i)
      s.AddLog("f" + std::to_string(i) + ".log",
               Line("10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1), 2024, 3 + i % 2,
                    1 + i % 28, 9 + i % 5, i % 60, 0, kPage, 200, 10 + i) +
                   Line("10.2.0.1", 2024, 3 + i % 2, 1 + i % 28, 15, i % 60, 0, kPage, 200, 1));
  };
  TempDir normalDir, lowDir;
  TestSite normal(normalDir), low(lowDir);
  prepare(normal);
  prepare(low);
  const ProcessResult r = Process(normal);
  ASSERT_EQ(r.lines, 2 * kFiles);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit lim {64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &lim) != 0) ::_exit(3);
    const ProcessResult lowRun = Process(low);
    ::_exit(lowRun.lines == 2 * kFiles && lowRun.readers == kFiles && lowRun.unreadableLogs.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SiteFiles(low) == SiteFiles(normal));
}

// A month that would pass the 32-bit offsets stops the run with a message;
// its old file stays, the month finished before it is written, no temporary
// is left.
TEST(LogIntegrity, MonthTooLargeForTheFormatStopsTheRun) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", Line("10.1.1.1", 2024, 2, 10, 10, 0, 0, kPage));
  Process(s);
  const std::string oldFebruary = ReadAll(s.MonthPath(2024, 2));
  std::string more = Line("10.1.1.1", 2024, 1, 10, 10, 0, 0, kPage);
  for (int i = 0; i < 600; ++i)
    more += Line("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250), 2024, 2, 11, 10, i / 60,
                 i % 60, kPage);
  more += Line("10.1.1.1", 2024, 3, 10, 10, 0, 0, kPage);
  s.AddLog("b.log", more);
  // January's visitor and statistics (about 19 KB) fit, February's 400
  // visitors do not.
  s.options.monthBytesLimit = 25000;
  const ProcessResult r = Process(s);
  EXPECT_EQ(r.monthTooLarge, s.MonthPath(2024, 2));
  EXPECT_NE(r.status.find("the month file would pass 4 GB: " + s.MonthPath(2024, 2)), std::string::npos) << r.status;
  EXPECT_TRUE(ReadAll(s.MonthPath(2024, 2)) == oldFebruary);
  EXPECT_TRUE(std::filesystem::exists(s.MonthPath(2024, 1)));
  EXPECT_FALSE(std::filesystem::exists(s.MonthPath(2024, 3)));
  for (const auto& [name, bytes] : SiteFiles(s)) EXPECT_FALSE(name.ends_with(".new")) << name;
}

TEST(LogIntegrity, SiteFolderAndMonthFilesAreOwnerOnly) {
  TempDir dir;
  TestSite s(dir);
  s.AddLog("a.log", Line("10.1.1.1", 2024, 2, 10, 10, 0, 0, kPage));
  const mode_t old = ::umask(0);
  Process(s);
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat(SiteFolder(s.site, s.options).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(s.MonthPath(2024, 2).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace vondrel::logs
