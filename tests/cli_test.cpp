// The headless commands on a temporary data folder: sites, the log-file
// catalogue, processing and month listing, the demo folder, and the exit
// codes of vondrel-cli when it is built beside this program.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/demo_data.h"
#include "core/headless.h"
#include "logs/log_generator.h"
#include "logs/site_ops.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel {
namespace {

using testing::ReadAll;
using testing::ScriptedUi;
using testing::TempDir;
using testing::WriteAll;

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
    EXPECT_EQ(logs::AddSite(h.data, "b.com"), 0);
    EXPECT_EQ(logs::AddSite(h.data, "A.com"), 1);
    EXPECT_EQ(logs::AddSite(h.data, "b.com"), -1);
    EXPECT_EQ(logs::CheckSiteName(h.data, "b.com"), logs::SiteNameCheck::Duplicate);
    EXPECT_EQ(logs::SiteNameMessage(logs::SiteNameCheck::Duplicate), "Already exists!");
    EXPECT_EQ(logs::CheckSiteName(h.data, "b.com", 0), logs::SiteNameCheck::Ok);  // its own name
    for (const char* bad : {".", "..", "a/b", "../x"})
      EXPECT_EQ(logs::CheckSiteName(h.data, bad), logs::SiteNameCheck::Unsafe) << bad;
    EXPECT_EQ(logs::CheckSiteName(h.data, ""), logs::SiteNameCheck::Empty);
    ASSERT_TRUE(h.Save());
  }
  core::HeadlessData back(ui);
  ASSERT_EQ(back.Open(Options(dir, false)), "");
  ASSERT_EQ(back.data.sites.size(), 2u);
  EXPECT_EQ(logs::FindSite(back.data, "A.com"), 1);
  EXPECT_EQ(back.data.sites[1].domain, "a.com");
  EXPECT_TRUE(back.data.sites[1].readInterval.all);
  EXPECT_EQ(back.data.siteOrder, (std::vector<int32_t>{0, 1}));
}

TEST(CliTest, WritingIsRefusedWhileTheProgramHoldsTheLock) {
  TempDir dir;
  ScriptedUi ui;
  core::SingleCopyLock program;
  ASSERT_TRUE(program.Acquire(dir.file("Vondrel.lock")));
  core::HeadlessData h(ui);
  EXPECT_NE(h.Open(Options(dir, true)), "");
  core::HeadlessData reader(ui);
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
  EXPECT_FALSE(h.Save());
  EXPECT_EQ(ReadAll(dir.file("Data/Data.dat")).size(), 5u);
}

TEST(CliTest, LogAddKeepsOneEntryPerFileWithAbsolutePaths) {
  TempDir dir;
  WriteAll(dir.file("a.log"), TwoMonthLog());
  WriteAll(dir.file("b.log"), "");
  store::TAccounts site;
  EXPECT_EQ(logs::AddLogFiles(site, {dir.file("a.log"), dir.file("b.log"), dir.file("a.log")}), 2);
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(logs::AddLogFiles(site, {"a.log", "./b.log"}), 0);
  std::filesystem::current_path(cwd);
  ASSERT_EQ(site.logFiles.size(), 2u);
  for (const store::TLogFile2& e : site.logFiles) {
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
  const int index = logs::AddSite(h.data, "example.com");
  logs::AddLogFiles(h.data.sites[0], {dir.file("access.log")});
  std::atomic<bool> cancel{false};
  const core::SiteRun run = core::ProcessSite(h, index, cancel, ui);
  EXPECT_FALSE(run.process.writeFailed);
  EXPECT_EQ(run.process.readers, 1);
  EXPECT_GT(run.process.lines, 500);
  EXPECT_EQ(run.months, 2);
  EXPECT_EQ(h.LogFolder(), dir.file("Log/"));  // default beside the program

  const std::vector<core::MonthLine> months = core::ListMonths(h, index, ui);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].month, util::EncodeDate(2024, 1, 1));
  EXPECT_EQ(months[1].month, util::EncodeDate(2024, 2, 1));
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
  o.lockPath = dir.file("Other.lock");  // h still holds the first
  core::HeadlessData other(ui);
  ASSERT_EQ(other.Open(o), "");
  logs::AddSite(other.data, "example.com");
  logs::AddLogFiles(other.data.sites[0], {dir.file("access.log")});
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
    ASSERT_EQ(core::MakeDemo(h, cancel, ui, &run), "");
    EXPECT_EQ(run.months, core::kDemoMonths);
    EXPECT_GT(run.visitors, 0);
  }
  const std::string firstLog = ReadAll(dir.file("Data/Log/demo.example-2015-03.log"));
  core::HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, true)), "");
  EXPECT_NE(core::MakeDemo(h, cancel, ui), "");  // a Data file is there now
  const int index = logs::FindSite(h.data, core::kDemoSite);
  ASSERT_GE(index, 0);
  EXPECT_EQ(h.data.sites[static_cast<size_t>(index)].logFiles.size(), 3u);
  const core::SiteRun again = core::ProcessSite(h, index, cancel, ui);
  EXPECT_EQ(again.process.skipped, 2);  // closed months are not read again
  EXPECT_EQ(again.months, core::kDemoMonths);
  EXPECT_EQ(core::ListMonths(h, index, ui).size(), 3u);

  // The same bytes every time.
  TempDir other;
  core::HeadlessData h2(ui);
  ASSERT_EQ(h2.Open(Options(other, true)), "");
  ASSERT_EQ(core::MakeDemo(h2, cancel, ui), "");
  EXPECT_EQ(ReadAll(other.file("Data/Log/demo.example-2015-03.log")), firstLog);
}

// Runs vondrel-cli with args; the exit code, or -1 when it did not exit.
int RunCli(const std::string& cli, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(cli.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(cli.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(CliTest, BinaryExitCodes) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string cli = (exe.parent_path() / "vondrel-cli").string();
  if (ec || access(cli.c_str(), X_OK) != 0) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  WriteAll(dir.file("a.log"), TwoMonthLog());
  struct Case {
    std::vector<std::string> args;
    int code;
  };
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
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(RunCli(cli, c.args), c.code) << line;
  }
  // A generated log has the lines asked for, the same for the same arguments.
  const std::string generated = ReadAll(dir.file("g.log"));
  EXPECT_EQ(std::count(generated.begin(), generated.end(), '\n'), 500);
  EXPECT_TRUE(generated == ReadAll(dir.file("again.log")));
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vondrel
