#include "app/logs/log_runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/common/qt_test_application.h"
#include "app/settings/settings_dialog.h"
#include "app/logs/site_commands.h"
#include "app/logs/site_dialog.h"
#include "core/file_ops.h"
#include "logs/parse/log_generator.h"
#include "logs/sites/hosting_ops.h"
#include "logs/sites/site_ops.h"
#include "testing/file_fixtures.h"
#include "testing/peer_process.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

constexpr int kNewSites = 20;

// The main window with three sites (the first one the jobs work on) while
// the jobs run; every message box is answered (Yes where asked) and recorded,
// and so is every status text.
class LogRunsTest : public MainWindowTest {
 protected:
  void Open() {
    form = std::make_unique<TForm1>(ui, env);
    ASSERT_TRUE(form->FormCreate());
    Wait([this] { return ws().pendingCommand != core::kStepEndOfStartUp; });
    // Start-up without a site offered the site dialog: the sites come from here.
    if (auto* d = OpenDialog<TAddAccount>()) d->reject();
    for (const char* name : {"example.com", "other.com", "gone.com"}) logs::AddSite(ws().data, name);
    ws().data.sites.shrink_to_fit();  // the next site moves the table
    ws().currentSite = 0;
    QObject::connect(form->statusBar(), &QStatusBar::messageChanged, [this](const QString& t) {
      statuses.push_back(t.toStdString());
    });
    boxes.setInterval(5);
    QObject::connect(&boxes, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      answered.push_back(box->text().toStdString());
      (box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok))->click();
    });
    boxes.start();
  }
  void TearDown() override {
    boxes.stop();
    if (form) form->close();
  }
  core::Workspace& ws() { return form->workspace(); }
  bool Busy() { return form->logRuns().creating() || form->logRuns().reading() || form->logRuns().downloading(); }
  template <typename Done>
  static void Wait(Done done) {
    WaitFor(done, 120000);
  }
  // The site dialog through its menu entry: `name` and `insert1` typed, then "Ok".
  void SiteDialog(const char* action, const std::string& name, const std::string& insert1) {
    QTimer::singleShot(0, [name, insert1] {
      auto* d = OpenDialog<TAddAccount>();
      ASSERT_NE(d, nullptr);
      if (!name.empty()) d->findChild<QLineEdit*>("Name")->setText(QString::fromStdString(name));
      d->findChild<QLineEdit*>("Insert1")->setText(QString::fromStdString(insert1));
      d->findChild<QPushButton*>("Ok")->click();
    });
    form->findChild<QAction*>(action)->trigger();
  }
  // Everything that changes the sites table or the settings, while a job on
  // site 0 runs: new sites (the table moves), site 0 edited, site 1 renamed,
  // site 2 deleted, the settings taken over; site 0 is current again at the end.
  void EditEverything() {
    for (int i = 0; i < kNewSites; ++i) SiteDialog("NewDomen1", "new" + std::to_string(i) + ".com", "");
    form->sites().SelectSite(0);
    SiteDialog("N40", "", "kept");
    form->sites().SelectSite(1);
    SiteDialog("N40", "renamed.com", "");
    form->sites().SelectSite(2);
    form->findChild<QAction*>("DeleteAccount1")->trigger();
    QTimer::singleShot(0, [] {
      auto* d = OpenDialog<TSettings>();
      ASSERT_NE(d, nullptr);
      d->findChild<QPushButton*>("Ok")->click();
    });
    form->findChild<QAction*>("Settings1")->trigger();
    form->sites().SelectSite(0);
  }
  // The edits of EditEverything are all in the table.
  void ExpectEditsKept() {
    const auto& sites = ws().data.sites;
    ASSERT_EQ(sites.size(), 3u + kNewSites);
    EXPECT_EQ(sites[0].name, "example.com");
    EXPECT_EQ(sites[0].insert1, "kept");
    EXPECT_EQ(sites[1].name, "renamed.com");
    EXPECT_TRUE(sites[2].name.empty());
    for (int i = 0; i < kNewSites; ++i) EXPECT_EQ(sites[3 + i].name, "new" + std::to_string(i) + ".com");
    EXPECT_EQ(ws().currentSite, 0);
  }
  static int64_t SizeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
  }

  testing::TempDir logs_;
  std::unique_ptr<TForm1> form;
  QTimer boxes;
  std::vector<std::string> answered;
  std::vector<std::string> statuses;
};

// A log that keeps processing busy for a while in the sanitizer build.
std::string BigLog(const testing::TempDir& dir) {
  const std::string path = dir.file("access.log");
  EXPECT_TRUE(logs::WriteGeneratedLog(path, 150000, 60));
  return path;
}

TEST_F(LogRunsTest, ProcessingHandsItsCatalogueBackWhileSitesAndSettingsChange) {
  const std::string log = BigLog(logs_);
  Open();
  ASSERT_EQ(logs::AddLogFiles(ws().data.sites[0], {log}), 1);
  form->findChild<QAction*>("N27")->trigger();
  ASSERT_TRUE(form->logRuns().creating());
  EditEverything();
  EXPECT_TRUE(form->logRuns().creating());  // every edit came while it ran
  Wait([this] { return !Busy(); });
  ASSERT_FALSE(Busy());

  ExpectEditsKept();
  const store::TAccounts& s = ws().data.sites[0];
  ASSERT_EQ(s.logFiles.size(), 1u);
  EXPECT_EQ(s.logFiles[0].seen, 1);
  EXPECT_EQ(s.logFiles[0].fileSize, SizeOf(log));
  EXPECT_NE(s.logFiles[0].date, 0);
  EXPECT_GE(s.logBases.size(), 2u);  // the months read back for the current site
  EXPECT_GT(form->logRuns().database().totalVisitors, 0);
  // Every re-read asked for while processing ran was refused.
  EXPECT_NE(std::find(answered.begin(), answered.end(), "Loading..."), answered.end());
}

TEST_F(LogRunsTest, ResultsOfARenamedSiteAreDropped) {
  const std::string log = BigLog(logs_);
  Open();
  ASSERT_EQ(logs::AddLogFiles(ws().data.sites[0], {log}), 1);
  const store::TLogFile2 before = ws().data.sites[0].logFiles[0];
  form->findChild<QAction*>("N27")->trigger();
  ASSERT_TRUE(form->logRuns().creating());
  SiteDialog("NewDomen1", "new.com", "");  // moves the table too
  form->sites().SelectSite(0);
  SiteDialog("N40", "moved.com", "");
  EXPECT_TRUE(form->logRuns().creating());
  Wait([this] { return !Busy(); });
  ASSERT_FALSE(Busy());
  EXPECT_EQ(ws().data.sites[0].name, "moved.com");
  ASSERT_EQ(ws().data.sites[0].logFiles.size(), 1u);
  const store::TLogFile2& after = ws().data.sites[0].logFiles[0];  // as before the run
  EXPECT_EQ(after.seen, before.seen);
  EXPECT_EQ(after.date, before.date);
  EXPECT_EQ(after.head, before.head);
  EXPECT_TRUE(after.head.empty());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                      "Site example.com was renamed or deleted: its results were dropped"),
            statuses.end());
}

TEST_F(LogRunsTest, DownloadHandsItsCatalogueBackWhileSitesAndSettingsChange) {
  // Several compressed logs: the download and its unpacking take a while.
  core::MakeFolders(logs_.file("ftp/logs/"), 0700);
  const std::string text = testing::ReadAll(BigLog(logs_));
  constexpr int kFiles = 4;
  for (int i = 0; i < kFiles; ++i)
    testing::WriteDated(logs_.file("ftp/logs/access" + std::to_string(i) + ".log.gz"), testing::GzipBytes(text), 2015,
                        11, 2 + i);
  testing::PeerProcess ftp("log_server.py", {"ftp", logs_.file("ftp"), "u", "pw"});
  ASSERT_GT(ftp.port(), 0);
  Open();
  store::TDownloads p = logs::NewHostingProfile("host");
  p.host = "127.0.0.1:" + std::to_string(ftp.port());
  p.user = "u";
  p.password = "pw";
  p.files = "access";
  p.viaFtp = 1;
  ws().data.sites[0].hostingIndex = logs::AddHosting(ws().data, p);

  form->findChild<QAction*>("N23")->trigger();
  ASSERT_TRUE(form->logRuns().downloading());
  EditEverything();
  EXPECT_TRUE(Busy());
  Wait([this] { return !Busy(); });
  ASSERT_FALSE(Busy());

  ExpectEditsKept();
  const store::TAccounts& s = ws().data.sites[0];
  ASSERT_EQ(s.logFiles.size(), static_cast<size_t>(kFiles));
  for (const store::TLogFile2& e : s.logFiles) {
    EXPECT_NE(e.path.find("/example.com/access"), std::string::npos) << e.path;
    EXPECT_EQ(e.seen, 1) << e.path;  // processed after the download
  }
  EXPECT_GT(form->logRuns().database().totalVisitors, 0);
}

// Each file that arrived is in the table while the run still goes on, and a
// run stopped while the third file stalls keeps the first two.
TEST_F(LogRunsTest, DownloadHandsEachArrivedFileBackAndAStoppedRunKeepsThem) {
  core::MakeFolders(logs_.file("ftp/logs/"), 0700);
  const char* names[] = {"access-1.log.gz", "access-2-stall.log.gz", "access-3.log.gz", "access-4.log.gz"};
  for (int day = 1; day <= 4; ++day)
    testing::WriteDated(logs_.file(std::string("ftp/logs/") + names[day - 1]),
                        testing::GzipBytes("1.2.3.4 - - [10/Mar/2024:10:00:00 +0000] \"GET / HTTP/1.1\" 200 1\n"),
                        2024, 3, day);
  testing::PeerProcess ftp("log_server.py", {"ftp", logs_.file("ftp"), "u", "pw"});
  ASSERT_GT(ftp.port(), 0);
  Open();
  store::TDownloads p = logs::NewHostingProfile("host");
  p.host = "127.0.0.1:" + std::to_string(ftp.port());
  p.user = "u";
  p.password = "pw";
  p.files = "access";
  p.viaFtp = 1;
  ws().data.sites[0].hostingIndex = logs::AddHosting(ws().data, p);

  form->findChild<QAction*>("N23")->trigger();
  Wait([this] { return ws().data.sites[0].logFiles.size() >= 2 || !form->logRuns().downloading(); });
  ASSERT_TRUE(form->logRuns().downloading());  // the third file stalls
  EXPECT_EQ(ws().data.sites[0].logFiles.size(), 2u);
  form->logRuns().Stop();
  const std::vector<store::TLogFile2>& held = ws().data.sites[0].logFiles;
  ASSERT_EQ(held.size(), 2u);
  for (const store::TLogFile2& e : held)
    EXPECT_TRUE(e.path.find("/example.com/access-3.log") != std::string::npos ||
                e.path.find("/example.com/access-4.log") != std::string::npos)
        << e.path;
}

// A run that went wrong ends in a message box that says what and for which
// site: a dropped transfer and an unpack error, a refused login, an
// unreachable server.
TEST_F(LogRunsTest, DownloadFailuresAreSaidPerSite) {
  core::MakeFolders(logs_.file("ftp/logs/"), 0700);
  testing::WriteDated(logs_.file("ftp/logs/access-drop.log"), "dropped", 2024, 3, 2);
  testing::WriteDated(logs_.file("ftp/logs/access-bad.log.gz"), "\x1f\x8b not gzip", 2024, 3, 1);
  testing::PeerProcess ftp("log_server.py", {"ftp", logs_.file("ftp"), "u", "pw"});
  ASSERT_GT(ftp.port(), 0);
  Open();
  store::TDownloads p = logs::NewHostingProfile("host");
  p.host = "127.0.0.1:" + std::to_string(ftp.port());
  p.user = "u";
  p.password = "pw";
  p.files = "access";
  p.viaFtp = 1;
  const int profile = logs::AddHosting(ws().data, p);
  ws().data.sites[0].hostingIndex = profile;
  ws().data.settings[store::kSetExternalUnpacker].on = 0;
  const struct {
    const char* password;
    bool reachable;
    std::vector<std::string> says;
  } cases[] = {
      {"pw", true,
       {"Site example.com: the transfer of access-drop.log from the FTP server failed",
        "Site example.com: Unpack Error: "}},
      {"wrong", true, {"Site example.com: the FTP server refused the login (user name or password)"}},
      {"pw", false, {"Site example.com: cannot reach the FTP server"}},
  };
  for (const auto& c : cases) {
    store::TDownloads& h = ws().data.hostingProfiles[static_cast<size_t>(profile)];
    h.password = c.password;
    h.host = "127.0.0.1:" + std::to_string(c.reachable ? ftp.port() : vondrel::testing::UnusedPort());
    answered.clear();
    form->findChild<QAction*>("N23")->trigger();
    Wait([this] { return !Busy(); });
    std::string all;
    for (const std::string& a : answered) all += a + "\n";
    for (const std::string& line : c.says) EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
  }
}

}  // namespace
}  // namespace vondrel::app
