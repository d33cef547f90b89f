// The headless commands on a temporary data folder: sites, the log-file
// catalogue, processing and month listing, the demo folder, and the exit
// codes of vondrel-cli when it is built beside this program; the traffic
// reports printed as text and CSV.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/demo_data.h"
#include "core/headless.h"
#include "core/site_report.h"
#include "logs/parse/log_generator.h"
#include "logs/reports/report_text.h"
#include "logs/sites/site_ops.h"
#include "testing/run_program.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel {
namespace {

using testing::ReadAll;
using testing::ScriptedUi;
using testing::TempDir;
using testing::WriteAll;

// Both the data folder and the lock file sit inside the temporary folder, so each test works apart
// from any real data; create is tied to write, so a read-only open neither writes nor creates.
core::HeadlessOptions Options(const TempDir& dir, bool write) {
  core::HeadlessOptions o;
  o.dataFolder = dir.file("Data");
  o.write = write;
  o.create = write;
  o.lockPath = dir.file("Vondrel.lock");
  o.env.programFolder = dir.path();
  o.env.systemTempFolder = dir.file("tmp/");
  return o;
}

// A log of two days of lines across a month end.
std::string TwoMonthLog() {
  // Lines start on 31 January 2024 and the loop stops once the generator's clock reaches 2
  // February, so the log spans both months; this is why the processing tests expect exactly two
  // month files.
  logs::LogGenerator g(5, util::EncodeDate(2024, 1, 31), 60);
  std::string out;
  while (g.time() < util::EncodeDate(2024, 2, 2)) g.AppendLine(out);
  return out;
}

TEST(CliTest, SiteAddRefusesDuplicatesAndUnsafeNamesAndSurvivesReload) {
  TempDir dir;
  ScriptedUi ui;
  {
    core::HeadlessData h(ui);
    ASSERT_EQ(h.Open(Options(dir, true)), "");
    // AddSite returns the new site's index, 0 and then 1; the repeated b.com gets -1 and adds
    // nothing, which the reload confirms with two sites.
    EXPECT_EQ(logs::AddSite(h.data, "b.com"), 0);
    EXPECT_EQ(logs::AddSite(h.data, "A.com"), 1);
    EXPECT_EQ(logs::AddSite(h.data, "b.com"), -1);
    EXPECT_EQ(logs::CheckSiteName(h.data, "b.com"), logs::SiteNameCheck::Duplicate);
    EXPECT_EQ(logs::SiteNameMessage(logs::SiteNameCheck::Duplicate), "Already exists!");
    // The third argument is the index of the site being renamed, so a site keeping its own current
    // name is not reported as a duplicate.
    EXPECT_EQ(logs::CheckSiteName(h.data, "b.com", 0), logs::SiteNameCheck::Ok);  // its own name
    // Dot names and any name with a slash are refused as Unsafe; the streamed name shows which one
    // failed.
    for (const char* bad : {".", "..", "a/b", "../x"})
      EXPECT_EQ(logs::CheckSiteName(h.data, bad), logs::SiteNameCheck::Unsafe) << bad;
    EXPECT_EQ(logs::CheckSiteName(h.data, ""), logs::SiteNameCheck::Empty);
    // Save has to succeed inside the block, and h goes out of scope before the read-only open of
    // the same folder below.
    ASSERT_TRUE(h.Save());
  }
  core::HeadlessData back(ui);
  ASSERT_EQ(back.Open(Options(dir, false)), "");
  ASSERT_EQ(back.data.sites.size(), 2u);
  // FindSite finds "A.com" although the stored domain is "a.com": the name is lower-cased when
  // stored and the lookup still matches the mixed-case form.
  EXPECT_EQ(logs::FindSite(back.data, "A.com"), 1);
  EXPECT_EQ(back.data.sites[1].domain, "a.com");
  EXPECT_TRUE(back.data.sites[1].readInterval.all);
  // siteOrder keeps the indices in the order the sites were added.
  EXPECT_EQ(back.data.siteOrder, (std::vector<int32_t>{0, 1}));
}

TEST(CliTest, WritingIsRefusedWhileTheProgramHoldsTheLock) {
  TempDir dir;
  ScriptedUi ui;
  // Holds the lock file that Options names, as a running program would.
  core::SingleCopyLock program;
  ASSERT_TRUE(program.Acquire(dir.file("Vondrel.lock")));
  core::HeadlessData h(ui);
  // A writing open fails with a non-empty message while the lock is held, yet a reading open of
  // the same folder succeeds.
  EXPECT_NE(h.Open(Options(dir, true)), "");
  core::HeadlessData reader(ui);
  // Made by hand because the read-only options have create off.
  std::filesystem::create_directories(dir.file("Data"));
  EXPECT_EQ(reader.Open(Options(dir, false)), "");  // reading is fine
}

TEST(CliTest, UnreadableDataFileIsNotOverwritten) {
  TempDir dir;
  ScriptedUi ui;
  std::filesystem::create_directories(dir.file("Data"));
  WriteAll(dir.file("Data/Data.dat"), std::string("\xD0\x07\0\0\x05", 5));
  core::HeadlessData h(ui);
  EXPECT_NE(h.Open(Options(dir, true)), "");
  // After the failed open, Save refuses as well, so the five bytes are still the whole file
  // afterwards.
  EXPECT_FALSE(h.Save());
  EXPECT_EQ(ReadAll(dir.file("Data/Data.dat")).size(), 5u);
}

TEST(CliTest, LogAddKeepsOneEntryPerFileWithAbsolutePaths) {
  TempDir dir;
  WriteAll(dir.file("a.log"), TwoMonthLog());
  WriteAll(dir.file("b.log"), "");
  store::TAccounts site;
  // Three paths with a.log repeated make two new entries; the empty b.log is accepted like any
  // other file.
  EXPECT_EQ(logs::AddLogFiles(site, {dir.file("a.log"), dir.file("b.log"), dir.file("a.log")}), 2);
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  // From inside dir, "a.log" and "./b.log" resolve to the absolute paths already listed, so the
  // count is 0.
  EXPECT_EQ(logs::AddLogFiles(site, {"a.log", "./b.log"}), 0);
  // The working directory is restored before the ASSERT below, which would otherwise leave the
  // rest of the run inside dir.
  std::filesystem::current_path(cwd);
  ASSERT_EQ(site.logFiles.size(), 2u);
  for (const store::TLogFile2& e : site.logFiles) {
    // Each stored path is absolute and each new entry starts active.
    EXPECT_EQ(e.path.front(), '/');
    EXPECT_TRUE(e.active);
  }
}

TEST(CliTest, ProcessThenMonthsListsBothMonthsAndClosesTheFirst) {
  TempDir dir;
  ScriptedUi ui;
  core::HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, true)), "");
  WriteAll(dir.file("access.log"), TwoMonthLog());
  // On the fresh data folder the first site gets index 0, which the following lines also use as
  // sites[0].
  const int index = logs::AddSite(h.data, "example.com");
  logs::AddLogFiles(h.data.sites[0], {dir.file("access.log")});
  std::atomic<bool> cancel{false};
  const core::SiteRun run = core::ProcessSite(h, index, cancel, ui);
  EXPECT_FALSE(run.process.writeFailed);
  // One log file means one reader; a two-day log at this rate gives over 500 lines.
  EXPECT_EQ(run.process.readers, 1);
  EXPECT_GT(run.process.lines, 500);
  EXPECT_EQ(run.months, 2);
  EXPECT_EQ(h.LogFolder(), dir.file("Data/Log/"));  // default inside the data folder

  const std::vector<core::MonthLine> months = core::ListMonths(h, index, ui);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].month, util::EncodeDate(2024, 1, 1));
  EXPECT_EQ(months[1].month, util::EncodeDate(2024, 2, 1));
  // Two different counts are checked: the months' counted visitors and traffic add up to the run's
  // totals, while the months' visitors fields add up to the processing's own visitor count.
  EXPECT_EQ(months[0].counted + months[1].counted, run.visitors);
  EXPECT_EQ(months[0].traffic + months[1].traffic, run.traffic);
  int64_t records = 0;
  for (const core::MonthLine& m : months) records += m.visitors;
  EXPECT_EQ(records, run.process.visitors);
  ASSERT_EQ(h.data.sites[0].logBases.size(), 2u);
  EXPECT_FALSE(h.data.sites[0].logBases[0].active);  // newest first: February stays open
  EXPECT_TRUE(h.data.sites[0].logBases[1].active);

  // Another data folder over the same log folder: the month files are there
  // but not in its catalogue, so the run reopens and extends them.
  core::HeadlessOptions o = Options(dir, true);
  o.dataFolder = dir.file("Other");
  // A lock of its own, since h is still open and holds the first lock.
  o.lockPath = dir.file("Other.lock");  // h still holds the first
  core::HeadlessData other(ui);
  ASSERT_EQ(other.Open(o), "");
  // Pointing folders[1] at h's log folder makes both data folders use one set of month files.
  other.data.folders[1] = h.LogFolder();  // pointed at the first one's log folder
  logs::AddSite(other.data, "example.com");
  logs::AddLogFiles(other.data.sites[0], {dir.file("access.log")});
  // The second run must report the same visitor total as the first and still two months.
  const core::SiteRun twice = core::ProcessSite(other, 0, cancel, ui);
  EXPECT_FALSE(twice.process.writeFailed);
  EXPECT_EQ(twice.process.visitors, run.process.visitors);
  EXPECT_EQ(twice.months, 2);
}

TEST(CliTest, DemoMakesAProcessableFolderOnce) {
  TempDir dir;
  ScriptedUi ui;
  std::atomic<bool> cancel{false};
  {
    core::HeadlessData h(ui);
    ASSERT_EQ(h.Open(Options(dir, true)), "");
    core::SiteRun run;
    // With a SiteRun pointer MakeDemo also fills in the processing result, which here spans
    // kDemoMonths months.
    ASSERT_EQ(core::MakeDemo(h, cancel, ui, &run), "");
    EXPECT_EQ(run.months, core::kDemoMonths);
    EXPECT_GT(run.visitors, 0);
  }
  core::HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, true)), "");
  // A second MakeDemo on a folder that already has a Data file returns a message instead of an
  // empty string.
  EXPECT_NE(core::MakeDemo(h, cancel, ui), "");  // a Data file is there now
  const int index = logs::FindSite(h.data, core::kDemoSite);
  ASSERT_GE(index, 0);
  EXPECT_EQ(h.data.sites[static_cast<size_t>(index)].logFiles.size(), 3u);
  const std::string firstName =
      std::filesystem::path(h.data.sites[static_cast<size_t>(index)].logFiles[0].path).filename().string();
  // The demo writes its logs into Data/Log under the names its site lists; the first one is kept
  // to compare bytes later.
  const std::string firstLog = ReadAll(dir.file("Data/Log/" + firstName));
  EXPECT_FALSE(firstLog.empty());
  const core::SiteRun again = core::ProcessSite(h, index, cancel, ui);
  // Of the three demo logs, two are skipped on the second run, and the month count stays at
  // kDemoMonths.
  EXPECT_EQ(again.process.skipped, 2);  // closed months are not read again
  EXPECT_EQ(again.months, core::kDemoMonths);
  EXPECT_EQ(core::ListMonths(h, index, ui).size(), 3u);

  // The same bytes every time.
  TempDir other;
  core::HeadlessData h2(ui);
  ASSERT_EQ(h2.Open(Options(other, true)), "");
  ASSERT_EQ(core::MakeDemo(h2, cancel, ui), "");
  // A demo made in another temporary folder writes the first log byte for byte the same.
  EXPECT_EQ(ReadAll(other.file("Data/Log/" + firstName)), firstLog);
}

// Runs vondrel-cli with args; the exit code, or -1 when it did not exit.
// With `out`, what it printed on stdout.
int RunCli(const std::string& cli, const std::vector<std::string>& args, std::string* out = nullptr) {
  testing::ProgramRun run = testing::RunProgram(cli, args);
  // The output is moved out only when a caller asked for it.
  if (out) *out = std::move(run.out);
  return run.code;
}

TEST(CliTest, BinaryExitCodes) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  // The test is skipped rather than failed when the binary is absent.
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  // Child processes inherit these variables, so the program's per-user runtime and config paths
  // fall inside dir.
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  WriteAll(dir.file("a.log"), TwoMonthLog());
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // The cases run in order against one data folder and depend on each other: demo creates the
  // folder, the second x.com add fails as a duplicate, log add must come before process, and the
  // last demo finds a Data file. Code 2 answers bad or missing arguments (no command, a number of
  // "0" or "12x"), 1 a command that failed (no site y.com, a missing file, a folder that does not
  // exist).
  const Case cases[] = {
      {{}, 2},
      {{"nonsense"}, 2},
      {{"--data"}, 2},
      {{"process", "--help"}, 0},
      {{"--data", data, "months", "x.com"}, 1},  // no data folder yet
      {{"--data", data, "demo"}, 0},             // keeps the log folder inside dir
      {{"--data", data, "site", "add", "x.com"}, 0},
      {{"--data", data, "site", "add", "x.com"}, 1},
      {{"--data", data, "site", "add"}, 2},
      {{"--data", data, "site", "list"}, 0},
      {{"--data", data, "log", "add", "x.com", dir.file("missing.log")}, 1},
      {{"--data", data, "log", "add", "y.com", dir.file("a.log")}, 1},
      {{"--data", data, "log", "add", "x.com", dir.file("a.log")}, 0},
      {{"--data", data, "process", "x.com"}, 0},
      {{"--data", data, "months", "x.com"}, 0},
      {{"--data", data, "demo"}, 1},  // already has a Data file
      {{"generate-log"}, 2},
      {{"generate-log", dir.file("g.log"), "0"}, 2},
      {{"generate-log", dir.file("g.log"), "12x"}, 2},
      {{"generate-log", dir.file("g.log"), "500", "3"}, 0},
      {{"generate-log", dir.file("again.log"), "500", "3"}, 0},
      {{"generate-log", dir.file("no/such/folder.log"), "5"}, 1},
  };
  for (const Case& c : cases) {
    std::string line;
    // The joined arguments label a failing case.
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(RunCli(cli, c.args), c.code) << line;
  }
  // A generated log has the lines asked for, the same for the same arguments.
  const std::string generated = ReadAll(dir.file("g.log"));
  // The line count given to generate-log, 500, is the number of newlines in the file.
  EXPECT_EQ(std::count(generated.begin(), generated.end(), '\n'), 500);
  EXPECT_TRUE(generated == ReadAll(dir.file("again.log")));
  // Unset so that tests running later in this process do not inherit dir's paths.
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

// --- traffic reports ---

// TwoMonthLog processed into x.com's month files.
void MakeReportSite(const TempDir& dir) {
  WriteAll(dir.file("a.log"), TwoMonthLog());
  ScriptedUi ui;
  core::HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, true)), "");
  h.data.folders[1] = dir.file("Log/");  // the binary's own folder is elsewhere
  logs::AddSite(h.data, "x.com");
  logs::AddLogFiles(h.data.sites[0], {dir.file("a.log")});
  std::atomic<bool> cancel{false};
  // The run's result is not checked here; the Save below is what lets later opens and the binary
  // see x.com.
  core::ProcessSite(h, 0, cancel, ui);
  ASSERT_TRUE(h.Save());
}

TEST(CliTest, ReportTextAndCsvShowTheSameRows) {
  // The expected report texts below depend on these two globals, so they are set before anything
  // is computed.
  util::interfaceLanguage = 1;
  util::sizeUnit = 1;
  TempDir dir;
  MakeReportSite(dir);
  ScriptedUi ui;
  core::HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, false)), "");
  logs::TReports r;
  r.period = logs::kByMonth;
  r.reportType = logs::kTrafficVisitors;
  r.interval.all = 1;
  ASSERT_TRUE(core::ComputeSiteReport(h, 0, logs::kReportTraffic, r, {}, ui));
  // A month report over all time gives the year row followed by one row per month.
  ASSERT_EQ(r.rows.size(), 3u);  // 2024 and its two months
  // The year label ends with its number of sub-rows in parentheses: 2 months here, and 24 hours
  // for the one-day hourly report below.
  EXPECT_EQ(r.rows[0].label, "2024     (2)");

  const std::string text = logs::ReportAsText(logs::kReportTraffic, r);
  EXPECT_NE(text.find("Interval:         All time\n"), std::string::npos) << text;
  EXPECT_NE(text.find("View type:        Visitors\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  January "), std::string::npos) << text;

  const std::string csv = logs::ReportAsCsv(r);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "kind,label,count,amount,count_share,amount_share,period");
  char line[200];
  // The January data row is rebuilt from the computed values, with the amount printed without
  // decimals, and looked for in the CSV as a "row" line; headings appear as "period" lines.
  std::snprintf(line, sizeof line, "\nrow,January,%d,%.0f,", r.rows[1].count, r.rows[1].amount);
  EXPECT_NE(csv.find(line), std::string::npos) << csv;
  EXPECT_NE(csv.find("period,2024     (2)," + std::to_string(r.rows[0].count) + ","), std::string::npos) << csv;
  // The filter report kind is not computed through this call, which returns false.
  EXPECT_FALSE(core::ComputeSiteReport(h, 0, logs::kReportFilter, r, {}, ui));
}

TEST(CliTest, BinaryPrintsReports) {
  std::error_code ec;
  // The binary is looked for beside the running test executable through /proc/self/exe, which
  // exists on Linux only.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string cli = (exe.parent_path() / "vondrel-cli").string();
  if (ec || access(cli.c_str(), X_OK) != 0) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  MakeReportSite(dir);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  std::string out;
  EXPECT_EQ(RunCli(cli, {"--data", data, "report", "x.com", "traffic", "--all", "--period", "year"}, &out), 0);
  EXPECT_NE(out.find("Report type:      by Year\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n2024 "), std::string::npos) << out;

  // A single day, 1 February, split by hours: the header, one period line and 24 hour rows make
  // the 26 newlines counted below.
  EXPECT_EQ(RunCli(cli, {"--data", data, "report", "x.com", "traffic", "--from", "2024-02-01", "--to", "2024-02-01",
                         "--type", "requests by hours", "--csv"},
                   &out),
            0);
  EXPECT_EQ(out.substr(0, out.find('\n')), "kind,label,count,amount,count_share,amount_share,period");
  EXPECT_NE(out.find("\nperiod,01 February 2024     (24),"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 26);

  // Numbered type 2 of the search report is the Words view.
  EXPECT_EQ(RunCli(cli, {"--data", data, "report", "x.com", "search", "--type", "2", "--all", "--show-small"}, &out), 0);
  EXPECT_NE(out.find("View type:        Words"), std::string::npos) << out;

  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Each refused option gives 2: no report kind, an unknown kind, type 9, period week, the date 30
  // February, and --all together with --last; an unknown site gives 1, and a type given by name
  // works.
  const Case cases[] = {
      {{"report", "--help"}, 0},
      {{"--data", data, "report", "x.com"}, 2},
      {{"--data", data, "report", "x.com", "sales"}, 2},
      {{"--data", data, "report", "x.com", "files", "--type", "9"}, 2},
      {{"--data", data, "report", "x.com", "files", "--period", "week"}, 2},
      {{"--data", data, "report", "x.com", "files", "--from", "2024-02-30", "--to", "2024-03-01"}, 2},
      {{"--data", data, "report", "x.com", "files", "--all", "--last", "3"}, 2},
      {{"--data", data, "report", "y.com", "files"}, 1},
      {{"--data", data, "report", "x.com", "agents", "--type", "Bots", "--unit", "kb", "--no-blank"}, 0},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(RunCli(cli, c.args, &out), c.code) << line;
  }
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vondrel

namespace vondrel {
namespace {

// Read-only commands on a Data file that is cut or empty say so and fail,
// and leave the file as it was; site names are trimmed or refused.
TEST(CliTest, BinaryRefusesADamagedDataFileAndBadSiteNames) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  MakeReportSite(dir);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");

  // Leading and trailing spaces are trimmed, so the site is stored as y.com.
  testing::ProgramRun run = testing::RunProgram(cli, {"--data", data, "site", "add", "  y.com "});
  EXPECT_EQ(run.code, 0) << run.err;
  // A newline, a tab, a control byte or a 256-character name each make the add fail with 1 and
  // "Invalid name!" on stderr.
  for (const std::string& bad : std::vector<std::string>{"a\nb.com", "a\tb.com", std::string(256, 'a'), "x\x01y"}) {
    run = testing::RunProgram(cli, {"--data", data, "site", "add", bad});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Invalid name!"), std::string::npos) << run.err;
  }
  run = testing::RunProgram(cli, {"--data", data, "site", "list"});
  // Two lines for two sites, x.com from MakeReportSite and then the trimmed y.com; none of the
  // refused names was added.
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1, 6), "y.com\t") << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;

  const std::string whole = ReadAll(data + "/Data.dat");
  // Two thirds, one third and nothing of the saved file: a 300-byte file would be cut to 200, 100
  // and 0 bytes.
  for (size_t size : {whole.size() * 2 / 3, whole.size() / 3, size_t{0}}) {
    SCOPED_TRACE(size);
    const std::string cut = whole.substr(0, size);
    WriteAll(data + "/Data.dat", cut);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data", data, "months", "x.com"},
          std::vector<std::string>{"--data", data, "report", "x.com", "traffic", "--all"}}) {
      run = testing::RunProgram(cli, args);
      EXPECT_EQ(run.code, 1) << args[2];
      // The message names the data folder with its trailing slash, and the command stops there
      // instead of going on to the site lookup, printing nothing on stdout.
      EXPECT_NE(run.err.find("the Data file in \"" + data + "/\" is damaged"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("no site"), std::string::npos) << run.err;
      EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // Failing commands leave the cut file exactly as written.
    EXPECT_EQ(ReadAll(data + "/Data.dat"), cut);
  }
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

// What the file system refused reaches stderr with its reason.
TEST(CliTest, BinarySaysWhyTheDataFolderCannotBeMadeOrSaved) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  WriteAll(dir.file("plain"), "x");
  // A path under a regular file, so creating the folder fails with "Not a directory".
  const std::string underFile = dir.file("plain") + "/Data";
  testing::ProgramRun run = testing::RunProgram(cli, {"--data", underFile, "site", "add", "x.com"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("vondrel-cli: cannot create the data folder \"" + underFile + "/\": " + underFile +
                         ": Not a directory\n"),
            std::string::npos)
      << run.err;

  // Data.res in the way (a folder that cannot be removed): the save's question is
  // answered No, and the failure names the file and the errno text.
  const std::string data = dir.file("Data");
  // The first add creates the folder and saves normally, so only the second add meets Data.res.
  ASSERT_EQ(RunCli(cli, {"--data", data, "site", "add", "x.com"}), 0);
  // A non-empty directory takes Data.res's place, so it cannot be removed.
  std::filesystem::create_directories(data + "/Data.res/x");
  run = testing::RunProgram(cli, {"--data", data, "site", "add", "y.com"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("vondrel-cli: cannot save the Data file in " + data + "/: " + data +
                         "/Data.res: Is a directory\n"),
            std::string::npos)
      << run.err;
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vondrel
