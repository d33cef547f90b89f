// The traffic reports without a window: a site processed on a temporary
// data folder, its report computed as the program computes it, printed as
// text and CSV, and vondrel-cli report when it is built beside this program.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/headless.h"
#include "core/site_report.h"
#include "logs/log_generator.h"
#include "logs/report_text.h"
#include "logs/site_ops.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel {
namespace {

using testing::ScriptedUi;
using testing::TempDir;
using testing::WriteAll;

// One flag sets both write and create. MakeSite opens with true to build the folder, and the
// report test opens with false once the folder exists.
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

// Two days across a month end, processed into x.com's month files.
void MakeSite(const TempDir& dir) {
  // Lines are appended until the generator's time reaches 2 February 2024. The log therefore spans
  // 31 January and 1 February, one day in each month.
  logs::LogGenerator g(5, util::EncodeDate(2024, 1, 31), 60);
  std::string log;
  while (g.time() < util::EncodeDate(2024, 2, 2)) g.AppendLine(log);
  WriteAll(dir.file("a.log"), log);
  ScriptedUi ui;
  core::HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, true)), "");
  h.data.folders[1] = dir.file("Log/");  // the binary's own folder is elsewhere
  logs::AddSite(h.data, "x.com");
  logs::AddLogFiles(h.data.sites[0], {dir.file("a.log")});
  // The flag is never set, so processing finishes before the folder is saved.
  std::atomic<bool> cancel{false};
  core::ProcessSite(h, 0, cancel, ui);
  ASSERT_TRUE(h.Save());
}

// Computes the traffic report in-process and checks that its text and CSV forms show the same
// rows.
TEST(ReportCliTest, TextAndCsvShowTheSameRows) {
  // The English strings expected below depend on these global settings.
  util::interfaceLanguage = 1;
  util::sizeUnit = 1;
  TempDir dir;
  MakeSite(dir);
  ScriptedUi ui;
  core::HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, false)), "");
  logs::TReports r;
  r.period = logs::kByMonth;
  r.reportType = logs::kTrafficVisitors;
  r.interval.all = 1;
  ASSERT_TRUE(core::ComputeSiteReport(h, 0, logs::kReportTraffic, r, {}, ui));
  ASSERT_EQ(r.rows.size(), 3u);  // 2024 and its two months
  // The number in parentheses counts the rows beneath: 2 months here, just as one day holds 24
  // hours in the hours report of the binary test.
  EXPECT_EQ(r.rows[0].label, "2024     (2)");

  const std::string text = logs::ReportAsText(logs::kReportTraffic, r);
  EXPECT_NE(text.find("Interval:         All time\n"), std::string::npos) << text;
  EXPECT_NE(text.find("View type:        Visitors\n"), std::string::npos) << text;
  // Month rows are indented two spaces under their year.
  EXPECT_NE(text.find("\n  January "), std::string::npos) << text;

  const std::string csv = logs::ReportAsCsv(r);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "kind,label,count,amount,count_share,amount_share,period");
  char line[200];
  // The expected January line is built from the computed count and the amount rounded to no
  // decimals, so the test does not hang on the generated log's numbers.
  std::snprintf(line, sizeof line, "\nrow,January,%d,%.0f,", r.rows[1].count, r.rows[1].amount);
  EXPECT_NE(csv.find(line), std::string::npos) << csv;
  EXPECT_NE(csv.find("period,2024     (2)," + std::to_string(r.rows[0].count) + ","), std::string::npos) << csv;
  // The filter kind yields no report through ComputeSiteReport.
  EXPECT_FALSE(core::ComputeSiteReport(h, 0, logs::kReportFilter, r, {}, ui));
}

// Runs vondrel-cli; its exit code and what it printed on stdout.
int RunCli(const std::string& cli, const std::vector<std::string>& args, std::string& out) {
  // The child sends stdout into the pipe and stderr to /dev/null. The parent reads until end of
  // file and then reaps the child.
  int pipeFd[2];
  // A failed pipe returns -1, the same value as a failed or signal-killed child.
  if (pipe(pipeFd) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(cli.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    dup2(pipeFd[1], 1);
    close(pipeFd[0]);
    freopen("/dev/null", "w", stderr);
    execv(cli.c_str(), argv.data());
    _exit(127);
  }
  // Without this close, the parent's own write end keeps the pipe open and read never returns 0.
  close(pipeFd[1]);
  out.clear();
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  // A failed fork is checked only here. With the write end already closed, the read loop above met
  // end of file at once.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ReportCliTest, BinaryPrintsReports) {
  std::error_code ec;
  // Finds the binary beside this test executable through /proc/self/exe.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string cli = (exe.parent_path() / "vondrel-cli").string();
  if (ec || access(cli.c_str(), X_OK) != 0) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  MakeSite(dir);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  std::string out;
  EXPECT_EQ(RunCli(cli, {"--data", data, "report", "x.com", "traffic", "--all", "--period", "year"}, out), 0);
  EXPECT_NE(out.find("Report type:      by Year\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n2024 "), std::string::npos) << out;

  // One day with the hours type gives 26 lines: the header, the period line for 1 February and 24
  // hour rows.
  EXPECT_EQ(RunCli(cli, {"--data", data, "report", "x.com", "traffic", "--from", "2024-02-01", "--to", "2024-02-01",
                         "--type", "requests by hours", "--csv"},
                   out),
            0);
  EXPECT_EQ(out.substr(0, out.find('\n')), "kind,label,count,amount,count_share,amount_share,period");
  EXPECT_NE(out.find("\nperiod,01 February 2024     (24),"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 26);

  // --type also accepts a number, and the expected text shows type 2 of the search report is
  // Words.
  EXPECT_EQ(RunCli(cli, {"--data", data, "report", "x.com", "search", "--type", "2", "--all", "--show-small"}, out), 0);
  EXPECT_NE(out.find("View type:        Words"), std::string::npos) << out;

  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Help and valid runs exit with 0. Bad arguments exit with 2: no kind, an unknown kind, type 9,
  // a week period, 30 February, or --all with --last. A site absent from the data folder exits
  // with 1.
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
    // The joined arguments name the failing case.
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(RunCli(cli, c.args, out), c.code) << line;
  }
  // Unset so that later tests in this process do not inherit these folders.
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vondrel
