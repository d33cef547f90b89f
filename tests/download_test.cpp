// "Download log files" without a window, and the commands of vondrel-cli
// that set it up and run it, against an FTP server on 127.0.0.1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/download_site.h"
#include "core/headless.h"
#include "logs/parse/unpack.h"
#include "logs/sites/hosting_ops.h"
#include "logs/parse/log_generator.h"
#include "logs/sites/site_ops.h"
#include "testing/file_fixtures.h"
#include "testing/peer_process.h"
#include "testing/run_program.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel {
namespace {

using testing::PeerProcess;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// These are the credentials of both the FTP peer and the profiles. The password has a space in it,
// and every command-line case checks that it never shows up in the output.
constexpr char kUser[] = "logs";
constexpr char kPassword[] = "p4ss word";

// Two days of lines across the end of February 2024.
std::string Log() {
  // Log() is called again and again and its results are compared for equality, so the same
  // arguments must give the same text each time. The loop stops after noon of 1 March, so the
  // lines cover the last days of February and the start of March, which makes two months.
  logs::LogGenerator g(3, util::EncodeDate(2024, 2, 28), 90);
  std::string out;
  while (g.time() < util::EncodeDate(2024, 3, 1) + 0.5) g.AppendLine(out);
  return out;
}

// Server serves the gzipped log, dated 1 March 2024, from ftp/logs. Because dir is declared before
// peer, the peer process is destroyed first, so it stops before its folder is removed.
struct Server {
  Server() {
    std::filesystem::create_directories(dir.file("ftp/logs"));
    testing::WriteDated(dir.file("ftp/logs/access.log.gz"), testing::GzipBytes(Log()), 2024, 3, 1);
    peer = std::make_unique<PeerProcess>("log_server.py", std::vector<std::string>{"ftp", dir.file("ftp"), kUser, kPassword});
  }
  // The host is written as "address:port", which is the form the profiles and the --host option
  // take.
  std::string host() const { return "127.0.0.1:" + std::to_string(peer->port()); }
  TempDir dir;
  std::unique_ptr<PeerProcess> peer;
};

TEST(Download, PackedLogReachesTheMonthsAndARefusedLoginStillProcesses) {
  Server server;
  ASSERT_GT(server.peer->port(), 0) << "the FTP peer did not start (python3-pyftpdlib)";
  TempDir dir;
  testing::ScriptedUi ui;
  core::HeadlessData h(ui);
  core::HeadlessOptions o;
  o.dataFolder = dir.file("Data");
  o.write = o.create = true;
  o.lockPath = dir.file("lock");
  o.env.programFolder = dir.path();
  ASSERT_EQ(h.Open(o), "");
  store::TDownloads p = logs::NewHostingProfile("host");
  p.host = server.host();
  p.user = kUser;
  p.password = kPassword;
  p.files = "access";
  p.viaFtp = 1;
  const int site = logs::AddSite(h.data, "example.com");
  std::atomic<bool> cancel{false};
  // No hosting profile is linked to the site yet, so the download reports noProfile.
  EXPECT_TRUE(core::DownloadSite(h, site, 0, cancel, ui).noProfile);
  const int profile = logs::AddHosting(h.data, p);
  // The site refers to its profile by index in hostingProfiles.
  h.data.sites[static_cast<size_t>(site)].hostingIndex = profile;

  const core::SiteDownload first = core::DownloadSite(h, site, util::EncodeDate(2024, 3, 15), cancel, ui);
  EXPECT_TRUE(first.load.ftp.ok()) << first.load.ftp.text;
  EXPECT_EQ(first.load.downloaded, 1);
  ASSERT_TRUE(first.processed);
  EXPECT_EQ(first.run.process.unpackErrors, "");
  // The log runs from February into March, so processing fills two months.
  EXPECT_EQ(first.run.months, 2);
  const std::string folder = dir.file("Data/Log/example.com/");  // inside the data folder
  // The unpacked copy sits beside the packed name in the site's log folder and holds the original
  // text byte for byte.
  EXPECT_EQ(ReadAll(folder + logs::UnpackedName(folder + "access.log.gz")), Log());

  // A log added by hand, then a run whose login is refused: both logs are
  // still processed and the catalogue keeps what it had.
  WriteAll(dir.file("local.log"), Log());
  logs::AddLogFiles(h.data.sites[static_cast<size_t>(site)], {dir.file("local.log")});
  h.data.hostingProfiles[static_cast<size_t>(profile)].password = "wrong";
  // The wrong password makes the login fail, yet processing still runs over the logs already
  // listed.
  const core::SiteDownload refused = core::DownloadSite(h, site, util::EncodeDate(2024, 3, 15), cancel, ui);
  EXPECT_EQ(refused.load.ftp.error, net::NetError::Login);
  ASSERT_TRUE(refused.processed);
  // The two readers are the earlier unpacked download and the hand-added local.log.
  EXPECT_EQ(refused.run.process.readers, 2);
  // The refused run neither adds entries to the site's catalogue nor drops any.
  EXPECT_EQ(h.data.sites[static_cast<size_t>(site)].logFiles.size(), 2u);
}

TEST(Download, CommandLine) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  Server server;
  ASSERT_GT(server.peer->port(), 0);
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  // The "refusing" profile reads its password from this file, and the password is wrong on
  // purpose.
  WriteAll(dir.file("password"), std::string("wrong\n"));
  // Nothing listens on this port, so the "away" profile gives the connection error.
  const std::string unused = "127.0.0.1:" + std::to_string(testing::UnusedPort());
  // add() leaves the password out, so the program has to read it from stdin, which each case
  // supplies as input.
  auto add = [&](const std::string& name, const std::string& host) {
    return std::vector<std::string>{"--data", data, "hosting", "add", name, "--host", host, "--user", kUser,
                                    "--dir", "logs", "--files", "access", "--ftp"};
  };
  auto with = [](std::vector<std::string> v, std::vector<std::string> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  // The cases share one data folder and run in order, so each one relies on the state the cases
  // before it left behind.
  const struct {
    std::vector<std::string> args;
    std::string input;
    int code;
    const char* says;  // in stdout or stderr
  } cases[] = {
      {{"hosting", "--help"}, "", 0, "--password-file"},
      {{"download", "--help"}, "", 0, "download SITE"},
      {{"--data", data, "demo"}, "", 0, ""},  // a data folder with its log folder inside
      {{"--data", data, "site", "add", "x.com"}, "", 0, ""},
      {{"--data", data, "download", "x.com"}, "", 1, "no hosting profile"},
      {with(add("good", server.host()), {"--password", kPassword}), "", 2, "never from the command line"},
      {add("good", server.host()), std::string(kPassword) + "\n", 0, "good added"},
      {add("good", server.host()), std::string(kPassword) + "\n", 1, "exists already"},
      {with(add("refusing", server.host()), {"--password-file", dir.file("password")}), "", 0, ""},
      {add("away", unused), "x\n", 0, ""},
      {{"--data", data, "site", "set", "x.com", "--hosting", "nope"}, "", 1, "no hosting profile \"nope\""},
      {{"--data", data, "site", "set", "x.com", "--hosting", "good"}, "", 0, ""},
      {{"--data", data, "download", "x.com"}, "", 0, "downloaded: 1 files"},
      {{"--data", data, "months", "x.com"}, "", 0, "2024-03"},
      {{"--data", data, "site", "set", "x.com", "--hosting", "refusing"}, "", 0, ""},
      {{"--data", data, "download", "x.com"}, "", 1, "refused the login"},
      {{"--data", data, "site", "set", "x.com", "--hosting", "away"}, "", 0, ""},
      {{"--data", data, "download", "x.com"}, "", 1, "cannot reach the FTP server"},
  };
  for (const auto& c : cases) {
    std::string line;
    // The joined arguments only label a failure.
    for (const std::string& a : c.args) line += a + " ";
    const testing::ProgramRun run = testing::RunProgram(cli, c.args, c.input);
    EXPECT_EQ(run.code, c.code) << line << "\n" << run.err;
    // An empty "says" always matches, because find of "" returns 0.
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << line << "\n" << run.out << run.err;
    EXPECT_EQ((run.out + run.err).find(kPassword), std::string::npos) << line;
  }
  // The variables are cleared so that later tests in this process do not inherit the temporary
  // folders.
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

// The command-line tool killed (SIGKILL) while it asks for the third of four
// files: the saved Data file already holds the two that arrived.
TEST(Download, KilledCommandLineKeepsWhatArrived) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir server;
  std::filesystem::create_directories(server.file("ftp/logs"));
  // The second file's name is the only one that contains "kill".
  const char* names[] = {"access-1.log.gz", "access-2-kill.log.gz", "access-3.log.gz", "access-4.log.gz"};
  // Each file gets the same log and is dated 1 to 4 March.
  for (int day = 1; day <= 4; ++day)
    testing::WriteDated(server.file(std::string("ftp/logs/") + names[day - 1]), testing::GzipBytes(Log()), 2024, 3,
                        day);
  PeerProcess peer("log_server.py", {"ftp", server.file("ftp"), kUser, kPassword});
  ASSERT_GT(peer.port(), 0);
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  const std::string host = "127.0.0.1:" + std::to_string(peer.port());
  // These setup commands must all exit 0. args[2] is the subcommand name, because "--data DIR"
  // comes first.
  for (const auto& [args, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--data", data, "demo"}, ""},
           {{"--data", data, "site", "add", "x.com"}, ""},
           {{"--data", data, "hosting", "add", "h", "--host", host, "--user", kUser, "--dir", "logs", "--files",
             "access", "--ftp"},
            std::string(kPassword) + "\n"},
           {{"--data", data, "site", "set", "x.com", "--hosting", "h"}, ""}}) {
    const testing::ProgramRun run = testing::RunProgram(cli, args, input);
    ASSERT_EQ(run.code, 0) << args[2] << "\n" << run.err;
  }

  // The program is spawned directly instead of through RunProgram, so the test knows its pid for
  // the server and can see how it ended.
  std::vector<std::string> args = {cli, "--data", data, "download", "x.com"};
  std::vector<char*> argv;
  // argv points into the strings in args, so args must stay alive until posix_spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Stdout and stderr go to /dev/null, so the killed program's output does not mix with the test
  // log.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, cli.c_str(), &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  // The pid is written under a temporary name and then renamed, so kill.pid only ever appears with
  // its whole content.
  WriteAll(server.file("ftp/kill.part"), std::to_string(pid));
  std::filesystem::rename(server.file("ftp/kill.part"), server.file("ftp/kill.pid"));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The run must end by SIGKILL and not by an ordinary exit, or it would not show that the earlier
  // saves survive a kill.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");

  // The data folder is opened again in this process, without write, to read what the killed
  // program had already saved.
  testing::ScriptedUi ui;
  core::HeadlessData h(ui);
  core::HeadlessOptions o;
  o.dataFolder = data;
  o.env.programFolder = dir.path();
  ASSERT_EQ(h.Open(o), "");
  const auto site = std::find_if(h.data.sites.begin(), h.data.sites.end(),
                                 [](const store::TAccounts& s) { return s.name == "x.com"; });
  ASSERT_NE(site, h.data.sites.end());
  std::vector<std::string> held;
  for (const store::TLogFile2& e : site->logFiles) held.push_back(e.path);
  // Sorting makes the comparison independent of the catalogue's order.
  std::sort(held.begin(), held.end());
  const std::string folder = h.LogFolder() + "x.com/";
  // The files dated 3 and 4 March are the two the killed run had already saved.
  EXPECT_EQ(held, (std::vector<std::string>{folder + logs::UnpackedName(folder + "access-3.log.gz"),
                                            folder + logs::UnpackedName(folder + "access-4.log.gz")}));
  for (const std::string& path : held) EXPECT_EQ(ReadAll(path), Log());
}

}  // namespace
}  // namespace vondrel
