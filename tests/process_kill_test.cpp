// vondrel-cli process killed with SIGKILL partway: the month files are each
// as before the run or whole, and the next run writes the same files byte
// for byte as a run that was never killed. Also the binary under a low
// open-file limit with many log files.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "core/headless.h"
#include "logs/sites/site_ops.h"
#include "testing/run_program.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

using testing::ReadAll;
using testing::TempDir;

// A data folder with the site x.com whose logs are `logs`, its log folder
// inside dir.
void MakeSite(const TempDir& dir, const std::vector<std::string>& logs) {
  testing::ScriptedUi ui;
  core::HeadlessData h(ui);
  core::HeadlessOptions o;
  o.dataFolder = dir.file("Data");
  o.write = o.create = true;
  o.lockPath = dir.file("Vondrel.lock");
  o.env.programFolder = dir.path();
  o.env.systemTempFolder = dir.file("tmp/");
  ASSERT_EQ(h.Open(o), "");
  h.data.folders[core::logFolder] = dir.file("Log/");
  if (h.data.sites.empty()) logs::AddSite(h.data, "x.com");
  logs::AddLogFiles(h.data.sites[0], logs);
  ASSERT_TRUE(h.Save());
}

// Every file of x.com's folder: name -> bytes.
std::map<std::string, std::string> MonthFiles(const TempDir& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir.file("Log/x.com"), ec))
    files[e.path().filename().string()] = ReadAll(e.path().string());
  return files;
}

// Starts `cli --data DIR/Data process x.com`; with limitFiles, under that
// open-file limit.
pid_t StartProcess(const std::string& cli, const TempDir& dir, rlim_t limitFiles = 0) {
  const std::string data = dir.file("Data");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (limitFiles) {
      struct rlimit lim {limitFiles, limitFiles};
      if (::setrlimit(RLIMIT_NOFILE, &lim) != 0) ::_exit(126);
    }
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(cli.c_str(), cli.c_str(), "--data", data.c_str(), "process", "x.com", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProcessKill : public ::testing::Test {
 protected:
  void SetUp() override {
    cli_ = testing::BesideTests("vondrel-cli");
    if (cli_.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
    setenv("XDG_RUNTIME_DIR", logsDir_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", logsDir_.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", logsDir_.file("share").c_str(), 1);
    // The first log spans about a month; the second carries on into the
    // next two.
    ASSERT_EQ(testing::RunProgram(cli_, {"generate-log", logsDir_.file("one.log"), "60000", "30"}).code, 0);
    ASSERT_EQ(testing::RunProgram(cli_, {"generate-log", logsDir_.file("two.log"), "150000", "75"}).code, 0);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }

  std::string cli_;
  TempDir logsDir_;
};

// Kill times in milliseconds after the start; a run that ends sooner is a
// whole run, which must also hold.
TEST_F(ProcessKill, KilledRunLeavesWholeMonthsAndTheNextRunFinishesThem) {
  TempDir clean;
  MakeSite(clean, {logsDir_.file("one.log")});
  ASSERT_EQ(Wait(StartProcess(cli_, clean)), 0);
  MakeSite(clean, {logsDir_.file("two.log")});
  const auto before = MonthFiles(clean);
  ASSERT_EQ(Wait(StartProcess(cli_, clean)), 0);
  const auto whole = MonthFiles(clean);
  ASSERT_GE(whole.size(), 3u);

  int killed = 0;
  for (const int ms : {150, 600, 1500, 4000}) {
    TempDir dir;
    MakeSite(dir, {logsDir_.file("one.log")});
    ASSERT_EQ(Wait(StartProcess(cli_, dir)), 0);
    MakeSite(dir, {logsDir_.file("two.log")});
    ASSERT_TRUE(MonthFiles(dir) == before);
    const pid_t pid = StartProcess(cli_, dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(pid, SIGKILL);
    killed += Wait(pid) == -1;
    for (const auto& [name, bytes] : MonthFiles(dir)) {
      if (name.ends_with(".new")) continue;  // a temporary the next run removes
      const bool asBefore = before.count(name) && before.at(name) == bytes;
      const bool asWhole = whole.count(name) && whole.at(name) == bytes;
      EXPECT_TRUE(asBefore || asWhole) << name << " killed after " << ms << " ms";
    }
    ASSERT_EQ(Wait(StartProcess(cli_, dir)), 0);
    EXPECT_TRUE(MonthFiles(dir) == whole) << "killed after " << ms << " ms";
  }
  EXPECT_GE(killed, 2);  // most kills land inside the run
}

// An active log that is gone is named on stderr, the exit code is 1, and
// the open month it wrote is kept.
TEST_F(ProcessKill, MissingLogIsNamedAndItsMonthKept) {
  TempDir dir;
  const std::string log = dir.file("gone.log");
  testing::WriteAll(log, ReadAll(logsDir_.file("one.log")).substr(0, 200000));
  MakeSite(dir, {log});
  ASSERT_EQ(Wait(StartProcess(cli_, dir)), 0);
  const auto before = MonthFiles(dir);
  ASSERT_FALSE(before.empty());
  std::filesystem::remove(log);
  const testing::ProgramRun run = testing::RunProgram(cli_, {"--data", dir.file("Data"), "process", "x.com"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("log file missing or unreadable: " + log), std::string::npos) << run.err;
  EXPECT_TRUE(MonthFiles(dir) == before);
}

// 300 log files under an open-file limit of 64: the binary reads them all
// and writes what it writes at the normal limit.
TEST_F(ProcessKill, ManyLogFilesUnderALowOpenFileLimit) {
  const std::string all = ReadAll(logsDir_.file("one.log"));
  std::vector<std::string> parts;
  size_t from = 0;
  for (int i = 0; i < 300; ++i) {
    size_t end = i == 299 ? all.size() : all.find('\n', from + all.size() / 300);
    if (end == std::string::npos) end = all.size();
    else ++end;
    const std::string path = logsDir_.file("part" + std::to_string(i) + ".log");
    testing::WriteAll(path, all.substr(from, end - from));
    parts.push_back(path);
    from = end;
  }
  TempDir normal, low;
  MakeSite(normal, parts);
  MakeSite(low, parts);
  ASSERT_EQ(Wait(StartProcess(cli_, normal)), 0);
  ASSERT_EQ(Wait(StartProcess(cli_, low, 64)), 0);
  const auto files = MonthFiles(normal);
  ASSERT_FALSE(files.empty());
  EXPECT_TRUE(MonthFiles(low) == files);
}

}  // namespace
}  // namespace vondrel
