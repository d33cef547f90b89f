// Download runs against real servers on 127.0.0.1: pyftpdlib with a user and
// password, and an HTTP server that wants a basic login.
#include "net/load_log.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "net/download_problems.h"
#include "net/remote_select.h"
#include "net/shown_name.h"
#include "testing/file_fixtures.h"
#include "testing/peer_process.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/format.h"

namespace vondrel::net {
namespace {

using vondrel::testing::GzipBytes;
using vondrel::testing::PeerProcess;
using vondrel::testing::WriteDated;
using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

// The login that the FTP and HTTP peers both expect.
constexpr char kUser[] = "vondrel";
constexpr char kPassword[] = "s3cret pass";

// Remembers every status text, in order.
class StatusUi : public vondrel::testing::ScriptedUi {
 public:
  // Forwards to ScriptedUi before recording, so the base behaviour is kept and tests can look for
  // exact status texts.
  void SetStatus(const std::string& text) override {
    ScriptedUi::SetStatus(text);
    statuses.push_back(text);
  }
  std::vector<std::string> statuses;
};

// Builds `lines` distinct access-log lines for the given day and 1-based month in 2024. Different
// line counts give files of different sizes.
std::string LogText(int day, int month, int lines) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string out;
  for (int i = 0; i < lines; ++i)
    out += "10.0.0." + std::to_string(i % 7) + " - - [" + std::to_string(day) + "/" + kMonths[month - 1] +
           "/2024:10:" + std::to_string(10 + i % 40) + ":00 +0000] \"GET /p" + std::to_string(i) +
           ".html HTTP/1.1\" 200 123 \"-\" \"Mozilla/5.0\"\n";
  return out;
}

struct Fixture {
  // The server root holds "logs" (profile.directory), and the prefix "access" decides which files
  // are selected. The fixed day 15 March 2024 drives both year inference and old-file deletion.
  Fixture() {
    std::filesystem::create_directories(dir.file("ftp/logs"));
    site.name = site.domain = "example.com";
    profile.inUse = 1;
    profile.name = "host";
    profile.user = kUser;
    profile.password = kPassword;
    profile.directory = "logs";
    profile.files = "access";
    profile.viaFtp = 1;
    // The trailing "/" is needed because the run makes the site folder as logFolder + site name +
    // "/", which gives Log/example.com/.
    options.logFolder = dir.file("Log/");
    options.today = util::EncodeDate(2024, 3, 15);
  }
  // Tests write their server files before starting the peer. A port of 0 means the peer did not
  // start.
  void StartFtp() {
    ftp = std::make_unique<PeerProcess>("log_server.py",
                                        std::vector<std::string>{"ftp", dir.file("ftp"), kUser, kPassword});
    ASSERT_GT(ftp->port(), 0) << "the FTP peer did not start (python3-pyftpdlib)";
    profile.host = "127.0.0.1:" + std::to_string(ftp->port());
  }
  std::string Server(const std::string& name) const { return dir.file("ftp/logs/" + name); }
  std::string Local(const std::string& name) const { return dir.file("Log/example.com/" + name); }
  // The unpacked copy of a packed file fetched into the site folder.
  std::string Unpacked(const std::string& packedName) const { return logs::UnpackedName(Local(packedName)); }
  // Each call gets a fresh cancel flag that is never set. Site, session and UI persist between
  // calls, so a later run sees the catalogue that earlier runs built.
  LoadLogResult Load() {
    std::atomic<bool> cancel{false};
    return LoadLog(site, profile, session, options, cancel, ui);
  }
  // Takes a name relative to the site folder and compares full paths. Returns null when the
  // catalogue has no entry for it.
  const store::TLogFile2* Catalogued(const std::string& name) const {
    for (const store::TLogFile2& e : site.logFiles)
      if (e.path == Local(name)) return &e;
    return nullptr;
  }

  TempDir dir;
  std::unique_ptr<PeerProcess> ftp;
  store::TAccounts site;
  store::TDownloads profile;
  DownloadSession session;
  LoadLogOptions options;
  StatusUi ui;
};

TEST(LoadLog, DownloadsNewAndChangedFilesOnlyAndUnpacksThem) {
  Fixture f;
  const std::string march = LogText(10, 3, 20), feb = LogText(20, 2, 30);
  WriteDated(f.Server("access.log"), march, 2024, 3, 10);
  WriteDated(f.Server("access.log.1.gz"), GzipBytes(feb), 2024, 2, 20);
  WriteDated(f.Server("error.log"), "not a log of ours", 2024, 3, 10);
  f.StartFtp();

  // Three server files; error.log lacks the prefix. access.log is plain and kept as it is, while
  // the .gz file is unpacked.
  LoadLogResult r = f.Load();
  EXPECT_TRUE(r.ftp.ok()) << r.ftp.text;
  EXPECT_EQ(r.listed, 2);  // the prefix leaves error.log out
  EXPECT_EQ(r.downloaded, 2);
  EXPECT_EQ(ReadAll(f.Local("access.log")), march);  // not gzip: kept as it is
  EXPECT_EQ(ReadAll(f.Local(f.Unpacked("access.log.1.gz"))), feb);
  ASSERT_NE(f.Catalogued(f.Unpacked("access.log.1.gz")), nullptr);
  // The catalogue records the packed size from the listing, not the size of the unpacked file.
  EXPECT_EQ(f.Catalogued(f.Unpacked("access.log.1.gz"))->remoteSize, static_cast<int64_t>(GzipBytes(feb).size()));
  EXPECT_TRUE(f.Catalogued("access.log")->active);
  EXPECT_FALSE(std::filesystem::exists(f.Local("error.log")));
  // FTPDisconnect at the end of the run empties the remote list and closes the connection.
  EXPECT_TRUE(f.session.remote.empty());   // the session ended
  EXPECT_FALSE(f.session.ftp.connected());
  const auto& s = f.ui.statuses;
  // Before the first file nothing is done yet, so "left" is the whole total. "(1/2)" appears
  // because two files are wanted.
  EXPECT_NE(std::find(s.begin(), s.end(), "Downloading: access.log  (0  MB)  (1/2)  left: 0  MB"), s.end());
  EXPECT_NE(std::find(s.begin(), s.end(), "Log files found"), s.end());
  EXPECT_EQ(s.back(), "Download is complete");
  // The password (which has a space in it) must never reach a status text.
  for (const std::string& text : s) EXPECT_EQ(text.find(kPassword), std::string::npos);

  // Both files are still listed, but the selection finds nothing new to fetch.
  r = f.Load();  // nothing changed on the server
  EXPECT_EQ(r.listed, 2);
  EXPECT_EQ(r.downloaded, 0);

  // The grown file is fetched again, and AddArrived replaces its entry, so the catalogue still has
  // two.
  const std::string grown = march + LogText(11, 3, 5);
  WriteDated(f.Server("access.log"), grown, 2024, 3, 11);
  r = f.Load();
  EXPECT_EQ(r.downloaded, 1);
  EXPECT_EQ(ReadAll(f.Local("access.log")), grown);
  EXPECT_EQ(f.site.logFiles.size(), 2u);
}

// A run stopped after the second of four files: what arrived is in the
// catalogue and was handed out as it arrived, the rest never started.
TEST(LoadLog, StoppedRunKeepsWhatArrived) {
  // Four archives dated 1 to 4 March, each with 10 lines per day number, so their sizes differ.
  Fixture f;
  for (int day = 1; day <= 4; ++day)
    WriteDated(f.Server("access-" + std::to_string(day) + ".log.gz"), GzipBytes(LogText(day, 3, 10 * day)), 2024, 3,
               day);
  f.StartFtp();
  std::atomic<bool> cancel{false};
  std::vector<store::TLogFile2> handed;
  // UnpackAndAdd puts the entry into the catalogue before calling `arrived`, so the entry is
  // already there. The second hand-out sets cancel, and Download checks cancel at the top of each
  // iteration, so days 2 and 1 never start.
  f.options.arrived = [&](const store::TLogFile2& e) {
    EXPECT_NE(std::find(f.site.logFiles.begin(), f.site.logFiles.end(), e), f.site.logFiles.end());
    handed.push_back(e);
    if (handed.size() == 2) cancel = true;
  };
  const LoadLogResult r = LoadLog(f.site, f.profile, f.session, f.options, cancel, f.ui);
  EXPECT_EQ(r.listed, 4);
  EXPECT_EQ(r.downloaded, 2);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0].path, f.Local(f.Unpacked("access-4.log.gz")));  // newest first
  EXPECT_EQ(handed[1].path, f.Local(f.Unpacked("access-3.log.gz")));
  ASSERT_EQ(f.site.logFiles.size(), 2u);
  for (const store::TLogFile2& e : handed) {
    // Strips the site-folder prefix, because Catalogued wants a relative name.
    ASSERT_NE(f.Catalogued(e.path.substr(f.Local("").size())), nullptr);
    EXPECT_EQ(ReadAll(e.path).empty(), false);
  }
  EXPECT_FALSE(std::filesystem::exists(f.Local("access-2.log.gz")));
  // "(i/m)" and what is left, from the listed sizes.
  int64_t left = 0;
  // Sums all four packed sizes: with done still 0, the first status shows the whole run as left.
  for (int day = 1; day <= 4; ++day) left += static_cast<int64_t>(GzipBytes(LogText(day, 3, 10 * day)).size());
  const std::string first = "Downloading: access-4.log.gz  (" +
                            util::SizeToStr(static_cast<int64_t>(GzipBytes(LogText(4, 3, 40)).size())) +
                            ")  (1/4)  left: " + util::SizeToStr(left);
  EXPECT_NE(std::find(f.ui.statuses.begin(), f.ui.statuses.end(), first), f.ui.statuses.end()) << first;
}

// Names are cut in every status text and message of a run.
TEST(LoadLog, LongNamesAreCutInStatusAndMessages) {
  Fixture f;
  // "access-" is 7 bytes and ".gz" is 3, so the name is exactly kMaxRemoteNameBytes long. It is
  // still listed (listed == 1).
  const std::string name = "access-" + std::string(kMaxRemoteNameBytes - 7 - 3, 'n') + ".gz";
  ASSERT_EQ(name.size(), kMaxRemoteNameBytes);
  WriteDated(f.Server(name), "\x1f\x8b not really gzip", 2024, 3, 10);
  f.StartFtp();
  // Default unpack options.
  f.options.unpack = {};
  const LoadLogResult r = f.Load();
  EXPECT_EQ(r.listed, 1);
  // The fetch succeeds but the content does not unpack, which takes UnpackAndAdd's kUnpackFailed
  // branch.
  EXPECT_EQ(r.failed, 1);  // the unpacking
  bool seen = false;
  for (const std::string& s : f.ui.statuses) {
    EXPECT_LE(s.size(), 300u) << s.substr(0, 60);
    // The status shows only the first kShownNameBytes of the name, followed by "...".
    seen = seen || s.starts_with("Downloading: " + name.substr(0, kShownNameBytes) + "...  (");
  }
  EXPECT_TRUE(seen);
  // The single problem is the unpack message, and the name in it is cut as well.
  const std::vector<std::string> problems = DownloadProblems(r, f.site.name);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_LE(problems[0].size(), 300u) << problems[0];
  EXPECT_NE(problems[0].find("Unpack Error: "), std::string::npos) << problems[0];
}

TEST(LoadLog, ClosedMonthSkipsKnownNamesOnly) {
  Fixture f;
  // A closed February base, plus a catalogue entry for access.log.1 at a size unlike the server's.
  // Both server archives are from February.
  store::TLogFile2 closed;
  closed.path = f.Local("2024-February.dat");
  closed.active = 1;
  closed.date = util::EncodeDate(2024, 2, 1);
  f.site.logBases.push_back(closed);
  store::TLogFile2 known;
  known.path = f.Local("access.log.1");
  known.remoteSize = 1;  // another size than the server's
  f.site.logFiles.push_back(known);
  WriteDated(f.Server("access.log.1.gz"), GzipBytes(LogText(20, 2, 30)), 2024, 2, 20);
  WriteDated(f.Server("access.log.2.gz"), GzipBytes(LogText(21, 2, 30)), 2024, 2, 21);
  f.StartFtp();
  const LoadLogResult r = f.Load();
  EXPECT_EQ(r.listed, 2);
  // The name the catalogue knows is skipped despite the size difference. The unknown one is still
  // fetched, and both count as listed.
  EXPECT_EQ(r.downloaded, 1);
  EXPECT_TRUE(std::filesystem::exists(f.Local(f.Unpacked("access.log.2.gz"))));
  EXPECT_FALSE(std::filesystem::exists(f.Local(f.Unpacked("access.log.1.gz"))));
}

TEST(LoadLog, DeletesOnlyOldFilesItHoldsByMonthOfAFixedDay) {
  Fixture f;
  f.options.deleteOld = true;
  // Among the deletion candidates, only November and December are at least two months before 15
  // March.
  f.options.deleteMonths = 2;  // on 15 March: December and before go
  WriteDated(f.Server("access-nov.log"), LogText(5, 11, 3), 2023, 11, 5);
  WriteDated(f.Server("access-dec.log"), LogText(5, 12, 3), 2023, 12, 31);
  WriteDated(f.Server("access-jan.log"), LogText(5, 1, 3), 2024, 1, 1);
  WriteDated(f.Server("access-feb.log"), LogText(5, 2, 3), 2024, 2, 5);
  // Its transfer fails, so although it is old it is never held here, and held.Held keeps it from
  // being deleted.
  WriteDated(f.Server("access-drop-oct.log"), LogText(5, 10, 3), 2023, 10, 5);  // its transfer fails
  f.StartFtp();
  const LoadLogResult r = f.Load();
  // The failed transfer does not stop the run: the other four arrive and deletion still runs
  // afterwards.
  EXPECT_EQ(r.downloaded, 4);
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(r.deleted, 2);
  EXPECT_FALSE(std::filesystem::exists(f.Server("access-nov.log")));
  EXPECT_FALSE(std::filesystem::exists(f.Server("access-dec.log")));
  EXPECT_TRUE(std::filesystem::exists(f.Server("access-jan.log")));
  EXPECT_TRUE(std::filesystem::exists(f.Server("access-feb.log")));
  EXPECT_TRUE(std::filesystem::exists(f.Server("access-drop-oct.log")));  // never arrived here
  // Deleting the server copy leaves the local copy in place.
  EXPECT_EQ(ReadAll(f.Local("access-nov.log")), LogText(5, 11, 3));
  // The date is shown as dd.mm.yyyy.
  EXPECT_NE(std::find(f.ui.statuses.begin(), f.ui.statuses.end(), "Deleting: access-dec.log, Date: 31.12.2023"),
            f.ui.statuses.end());
}

TEST(LoadLog, RefusedOrUnreachableServerEndsTheRunWithWhatItHas) {
  Fixture f;
  WriteDated(f.Server("access.log"), LogText(10, 3, 5), 2024, 3, 10);
  f.StartFtp();
  store::TLogFile2 local;
  local.path = f.Local("older.log");
  local.active = 1;
  f.site.logFiles.push_back(local);
  const std::vector<store::TLogFile2> before = f.site.logFiles;

  // A refused login leaves the catalogue untouched, yet the run still ends with its closing
  // status.
  f.profile.password = "wrong";
  LoadLogResult r = f.Load();
  EXPECT_EQ(r.ftp.error, NetError::Login);
  EXPECT_EQ(r.downloaded, 0);
  EXPECT_EQ(f.site.logFiles, before);
  EXPECT_EQ(f.ui.statuses.back(), "Download is complete");

  // Nothing listens on this port, so the first failure recorded is Unreachable.
  f.profile.host = "127.0.0.1:" + std::to_string(vondrel::testing::UnusedPort());
  r = f.Load();
  EXPECT_EQ(r.ftp.error, NetError::Unreachable);
  EXPECT_EQ(f.site.logFiles, before);
}

TEST(LoadLog, DroppedTransferKeepsTheOthersAndTheOldCopy) {
  Fixture f;
  // access-drop.log is dated the 11th, the newest of the three, so it is fetched first. Both later
  // files then need the connection made again.
  WriteDated(f.Server("access-a.log"), LogText(10, 3, 5), 2024, 3, 10);
  WriteDated(f.Server("access-drop.log"), LogText(11, 3, 5), 2024, 3, 11);
  WriteDated(f.Server("access-z.log"), LogText(9, 3, 5), 2024, 3, 9);
  std::filesystem::create_directories(f.Local(""));
  // An earlier local copy must survive the failed fetch. The folder is made here because the run
  // only makes it itself.
  WriteAll(f.Local("access-drop.log"), "earlier copy");
  f.StartFtp();
  const LoadLogResult r = f.Load();
  EXPECT_EQ(r.failed, 1);
  EXPECT_EQ(r.downloaded, 2);  // the connection is made again for the next file
  EXPECT_EQ(ReadAll(f.Local("access-drop.log")), "earlier copy");
  EXPECT_EQ(ReadAll(f.Local("access-z.log")), LogText(9, 3, 5));
  EXPECT_EQ(f.Catalogued("access-drop.log"), nullptr);
  // The server had already answered the listing (reached_), so the lost connection is recorded as
  // Transfer. ftpName holds the shown form of the remote name.
  EXPECT_EQ(r.ftp.error, NetError::Transfer);  // said as a dropped transfer, not an unreachable server
  EXPECT_EQ(r.ftpName, "access-drop.log");
}

TEST(LoadLog, TheLogFileWindowTakesTheListAndDownloadsItsChoice) {
  Fixture f;
  WriteDated(f.Server("access-a.log"), LogText(10, 3, 5), 2024, 3, 10);
  WriteDated(f.Server("access-b.log"), LogText(11, 3, 5), 2024, 3, 11);
  f.StartFtp();
  // The window takes the list, so Go stops after the listing without disconnecting, and the remote
  // list is kept for the next run.
  f.options.remoteListShown = [] { return true; };
  LoadLogResult r = f.Load();
  EXPECT_TRUE(r.stoppedAtList);
  ASSERT_EQ(f.session.remote.size(), 2u);
  EXPECT_TRUE(f.site.logFiles.empty());

  // Unticks one entry and plants a name that leaves the folder. downloadOnly skips the listing,
  // and SafeRemoteName drops the planted entry, so only access-a.log arrives.
  f.session.remote[0].active = 0;  // the user unticks the newest
  store::TLogFile2 planted;
  planted.path = "../escape.log";
  planted.active = 1;
  f.session.remote.push_back(planted);
  f.options.downloadOnly = true;
  r = f.Load();
  EXPECT_EQ(r.downloaded, 1);
  EXPECT_TRUE(std::filesystem::exists(f.Local("access-a.log")));
  EXPECT_FALSE(std::filesystem::exists(f.Local("access-b.log")));
  // Nothing is written outside the site folder.
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("Log/escape.log")));
  EXPECT_TRUE(f.session.remote.empty());
}

TEST(LoadLog, LinkDownloadWithBasicLogin) {
  Fixture f;
  const std::string log = LogText(12, 3, 10);
  // Each case gets its own HTTP peer and a fresh Fixture. Gzip content is unpacked, plain content
  // is catalogued under the fetched name, and a wrong password leaves neither a catalogue entry
  // nor the fetched file.
  struct Case {
    std::string served;
    const char* password;
    bool arrives;
    const char* path;  // the catalogued file
  } cases[] = {
      {GzipBytes(log), kPassword, true, "unpacked"},
      {log, kPassword, true, "example.com-today.gz"},  // not gzip: used as it is
      {GzipBytes(log), "wrong", false, ""},
  };
  for (const Case& c : cases) {
    TempDir served;
    WriteAll(served.file("log"), c.served);
    PeerProcess http("log_server.py", {"http", served.file("log"), kUser, kPassword});
    ASSERT_GT(http.port(), 0);
    Fixture g;
    g.profile.viaFtp = 0;
    g.profile.viaUrl = 1;
    g.profile.host = "127.0.0.1:" + std::to_string(http.port());
    // Before the request, the run passes the url through InsertHA with the profile and the site.
    g.profile.url = "http://%host%/getaccesslog/accesslog_%domain%_";
    g.profile.password = c.password;
    const LoadLogResult r = g.Load();
    EXPECT_EQ(r.linkDownloaded, c.arrives);
    if (!c.arrives) {
      EXPECT_EQ(r.link.error, NetError::Login);
      EXPECT_TRUE(g.site.logFiles.empty());
      EXPECT_FALSE(std::filesystem::exists(g.Local("example.com-today.gz")));
      continue;
    }
    ASSERT_EQ(g.site.logFiles.size(), 1u);
    const std::string path = g.Local(c.path == std::string("unpacked") ? g.Unpacked("example.com-today.gz") : c.path);
    EXPECT_EQ(g.site.logFiles[0].path, path);
    EXPECT_EQ(ReadAll(path), log);
  }
}

// A cut archive from the link: its whole lines are catalogued and used, and
// the run says the archive was damaged.
TEST(LoadLog, DamagedArchiveIsUsedAndSaid) {
  const std::string log = LogText(12, 3, 200);
  const std::string packed = GzipBytes(log);
  TempDir served;
  // Only the first half of the archive is served.
  WriteAll(served.file("log"), packed.substr(0, packed.size() / 2));
  PeerProcess http("log_server.py", {"http", served.file("log"), kUser, kPassword});
  ASSERT_GT(http.port(), 0);
  Fixture g;
  g.profile.viaFtp = 0;
  g.profile.viaUrl = 1;
  g.profile.host = "127.0.0.1:" + std::to_string(http.port());
  g.profile.url = "http://%host%/getaccesslog/accesslog_%domain%_";
  g.options.unpack = {};
  const LoadLogResult r = g.Load();
  EXPECT_TRUE(r.linkDownloaded);
  // The unpack result is not kUnpackFailed, so this does not count as failed. Only the damage
  // message is reported.
  EXPECT_EQ(r.failed, 0);
  ASSERT_EQ(g.site.logFiles.size(), 1u);
  const std::string got = ReadAll(g.site.logFiles[0].path);
  EXPECT_FALSE(got.empty());
  // The catalogued file is a prefix of the log that ends in a newline, so only whole lines are
  // kept.
  EXPECT_EQ(log.compare(0, got.size(), got), 0);
  EXPECT_EQ(got.back(), '\n');
  EXPECT_EQ(DownloadProblems(r, g.site.name),
            std::vector<std::string>{"Site example.com: Damaged archive, the readable part was used: " +
                                     g.Local("example.com-today.gz")});
}

// No profile, then a profile slot that is not in use, both give NoHosting; the profile is checked
// before busy. Start shows no message, so four boxes appear for five calls.
TEST(LoadLog, N23WantsAProfileInUseAndNoRunningDownload) {
  store::ProgramData data;
  data.sites.resize(1);
  data.sites[0].name = "a.com";
  vondrel::testing::ScriptedUi ui;
  EXPECT_EQ(N23Click(data, 0, false, ui), N23Check::NoHosting);
  data.hostingProfiles.resize(1);
  data.sites[0].hostingIndex = 0;
  EXPECT_EQ(N23Click(data, 0, false, ui), N23Check::NoHosting);  // a deleted profile's slot
  data.hostingProfiles[0].inUse = 1;
  EXPECT_EQ(N23Click(data, 0, true, ui), N23Check::Busy);
  EXPECT_EQ(N23Click(data, 0, false, ui), N23Check::Start);
  // A negative site index is refused like a missing profile.
  EXPECT_EQ(N23Click(data, -1, false, ui), N23Check::NoHosting);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{
                          "OK: At first, you need create the Hosting and attach it to the Account.",
                          "OK: At first, you need create the Hosting and attach it to the Account.",
                          "OK: Error! Already downloading.",
                          "OK: At first, you need create the Hosting and attach it to the Account."}));
}

}  // namespace
}  // namespace vondrel::net
