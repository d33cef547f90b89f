/*
 * Drives TLogU against a scripted UI and a temporary folder. Each test builds a one-site
 * workspace, supplies file choices through chooseFiles, then calls the window's methods or sends
 * real mouse and key events to its ListSurface. The checks read the site's catalogues, the
 * messages the scripted UI recorded, the close action, and the download and disconnect calls that
 * the fixture's seams count.
 */
#include "app/logs/log_files_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/common/list_surface.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/scoped_globals_test.h"

namespace vondrel::app {
namespace {

// The QApplication comes from the test program's global environment.
class LogFilesWindowTest : public ::testing::Test {
 protected:
  // Site 0 is the window's site in every test. access.log exists on disk so AddFiles has a real
  // file to add, and remoteList points at the fixture's vector, which stays empty unless a test
  // fills it.
  void SetUp() override {
    ws.data.sites.resize(1);
    ws.data.sites[0].name = "site.com";
    ws.data.siteOrder = {0};
    testing::WriteAll(dir.file("access.log"), "line\n");
    seams.remoteList = &remote;
    seams.startDownload = [this](bool only) { downloads.push_back(only); };
    seams.ftpDisconnect = [this] { ++disconnects; };
  }

  // Held for the fixture's lifetime; the texts checked below are the English ones.
  util::ScopedLanguage lang_{1};
  testing::TempDir dir;
  testing::ScriptedUi ui;
  // The workspace reports through ui, so message boxes land in ui.shown as "OK: …" or "YN: …"
  // text, and questions take the answer set with ui.Answer.
  core::Workspace ws{ui, {}};
  std::vector<store::TLogFile2> remote;
  LogFilesSeams seams;
  std::vector<bool> downloads;
  int disconnects = 0;
};

TEST_F(LogFilesWindowTest, AddingTheSameFileTwiceAddsItOnceAndAPressToggles) {
  TLogU window(ws, 0, seams);
  window.chooseFiles = [this] { return QStringList{QString::fromStdString(dir.file("access.log"))}; };
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.windowTitle(), "Log Files");
  EXPECT_EQ(window.findChild<QPushButton*>("MainButton")->text(), "Ok");
  EXPECT_FALSE(window.findChild<QPushButton*>("Cancel")->isVisible());
  window.AddFiles();
  window.AddFiles();
  ASSERT_EQ(ws.data.sites[0].logFiles.size(), 1u);
  EXPECT_TRUE(window.findChild<QCheckBox*>("ProcessLogs")->isChecked());

  // A press on the row's mark on the real surface.
  const views::TViewMode& m = window.engine().modes[views::kModeLogFiles];
  // Page row 0 lies above the items, so y = kRowHeight + 5 falls in row 1, the only log file; x is
  // 8 pixels into column 3, where its mark is painted.
  const QPointF at(m.columns[3].left + 8, views::kRowHeight + 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, window.surface()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(window.surface(), &press);
  EXPECT_EQ(ws.data.sites[0].logFiles[0].active, 0);
  EXPECT_EQ(window.engine().page.rows[1].cells[3].icon, views::kIconUnchecked);

  // The main button closes with kProcess because adding the file checked ProcessLogs.
  window.findChild<QPushButton*>("MainButton")->click();
  EXPECT_EQ(window.closeAction(), logs::LogFilesClose::kProcess);
  EXPECT_FALSE(window.findChild<QCheckBox*>("ProcessLogs")->isChecked());  // cleared afterwards
}

// While a job will hand a list back, edits of that list are refused with the
// busy message and leave the catalogue alone; the other lists stay editable.
TEST_F(LogFilesWindowTest, ListsAJobWillHandBackAreNotEdited) {
  ws.data.sites[0].logBases.resize(1);
  ws.data.sites[0].logBases[0].path = "2015-10.dat";
  // The log list is busy first: adding files is refused, while the month list stays editable.
  int busyList = logs::kLogsList;
  seams.listBusy = [&busyList](int list) { return list == busyList; };
  TLogU window(ws, 0, seams);
  window.chooseFiles = [this] { return QStringList{QString::fromStdString(dir.file("access.log"))}; };
  window.show();
  QApplication::processEvents();
  window.AddFiles();
  EXPECT_TRUE(ws.data.sites[0].logFiles.empty());
  // Answers the question LockAll asks; the two shown messages are the busy note from the refused
  // AddFiles and that question.
  ui.Answer(util::Answer::Yes);
  window.LockAll(true);  // the month list is free
  EXPECT_EQ(ws.data.sites[0].logBases[0].active, 1);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0], "OK: Loading...");

  // Now the month list is busy: LockAll(false) changes nothing, while adding log files goes
  // through.
  busyList = logs::kBasesList;
  window.LockAll(false);
  EXPECT_EQ(ws.data.sites[0].logBases[0].active, 1);
  window.AddFiles();
  EXPECT_EQ(ws.data.sites[0].logFiles.size(), 1u);
  window.ShowList(logs::kBasesList);
  ui.shown.clear();
  // On the busy month list, Delete shows only the busy note and asks nothing.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(window.surface(), &del);
  EXPECT_EQ(ui.shown, std::vector<std::string>{"OK: Loading..."});  // no delete question
  EXPECT_EQ(ws.data.sites[0].logBases.size(), 1u);
}

TEST_F(LogFilesWindowTest, DeleteKeyDropsTheLinkToTheMarkedFile) {
  testing::WriteAll(dir.file("other.log"), "line\n");
  TLogU window(ws, 0, seams);
  window.chooseFiles = [this] {
    return QStringList{QString::fromStdString(dir.file("access.log")), QString::fromStdString(dir.file("other.log"))};
  };
  window.show();
  window.AddFiles();
  ASSERT_EQ(ws.data.sites[0].logFiles.size(), 2u);
  const std::string second = ws.data.sites[0].logFiles[1].path;
  // y = 2 * kRowHeight + 5 lands on page row 2, the second added file; the press marks it for the
  // Delete below.
  const QPointF at(40, 2 * views::kRowHeight + 5);  // the path of item 2
  QMouseEvent press(QEvent::MouseButtonPress, at, window.surface()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(window.surface(), &press);
  ui.Answer(util::Answer::Yes);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(window.surface(), &del);
  EXPECT_EQ(ui.shown, std::vector<std::string>{"YN: Delete link to Log file?"});
  // Only the catalogue entry goes: the other file stays listed, and the file on disk is untouched.
  ASSERT_EQ(ws.data.sites[0].logFiles.size(), 1u);
  EXPECT_NE(ws.data.sites[0].logFiles[0].path, second);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(second)));  // only the link went
}

TEST_F(LogFilesWindowTest, RemoteListOpensFirstAndItsButtonsDownloadOrDisconnect) {
  remote.resize(2);
  remote[0].path = "access.log.1.gz";
  remote[0].active = 1;
  remote[1].path = "access.log.2.gz";
  for (bool ok : {true, false}) {
    TLogU window(ws, 0, seams);
    // Fires inside Run's modal loop and closes with the main button on the first pass and with
    // Cancel on the second.
    QTimer::singleShot(0, [&window, ok] {
      EXPECT_EQ(window.list(), logs::kRemoteList);
      EXPECT_EQ(window.windowTitle(), "FTP");
      EXPECT_EQ(window.findChild<QPushButton*>("MainButton")->text(), "Download and process");
      EXPECT_TRUE(window.findChild<QPushButton*>("Cancel")->isVisible());
      window.findChild<QPushButton*>(ok ? "MainButton" : "Cancel")->click();
    });
    window.Run();
  }
  // Only the main button downloads, with downloadOnly set to true; Cancel disconnects instead.
  EXPECT_EQ(downloads, std::vector<bool>{true});  // downloadOnly
  EXPECT_EQ(disconnects, 1);
}

}  // namespace
}  // namespace vondrel::app
