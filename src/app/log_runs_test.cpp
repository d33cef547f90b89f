/*
 * Drives the main window's "N27" process action end to end on a three-hit log whose hits fall in
 * two months. It checks that the log actions are disabled while processing runs. It then turns the
 * event loop until processing and the chained re-read finish, and checks the month records, the
 * visitor count and the caption. The fixture points XDG_CONFIG_HOME and the program and temp
 * folders into a temporary directory.
 */
#include "app/log_runs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include "app/main_window.h"
#include "app/qt_ui.h"
#include "core/file_ops.h"
#include "logs/site_ops.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

// The QApplication comes from the main-window tests of the same program.
class LogRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // XDG_CONFIG_HOME sends Qt's per-user configuration into the temporary directory. TearDown
    // unsets it.
    setenv("XDG_CONFIG_HOME", (dir.path() + "config").c_str(), 1);
    env.programFolder = dir.path() + "prog/";
    env.systemTempFolder = dir.path() + "tmp/";
    core::MakeFolders(env.programFolder, 0700);
    core::MakeFolders(env.systemTempFolder, 0700);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  testing::TempDir dir;
  core::ProgramEnvironment env;
  QtUi ui;
};

TEST_F(LogRunsTest, ProcessMenuWritesMonthsAndReadsThemBack) {
  const std::string log = dir.file("access.log");
  testing::WriteAll(log,
                    "10.0.0.1 - - [25/Oct/2015:10:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.1 - - [25/Oct/2015:10:00:05 +0100] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.2 - - [02/Nov/2015:08:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n");
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  // Let start-up step 1 run first (with no site it reads nothing).
  QElapsedTimer start;
  start.start();
  while (ws.pendingCommand == 1 && start.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  const int site = logs::AddSite(ws.data, "example.com");
  ASSERT_GE(site, 0);
  ws.currentSite = site;
  ASSERT_EQ(logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log}), 1);

  // trigger calls N27Click synchronously, so creating() is already true on the next line.
  form.findChild<QAction*>("N27")->trigger();
  EXPECT_TRUE(form.logRuns().creating());
  EXPECT_FALSE(form.findChild<QAction*>("N27")->isEnabled());  // log actions off while processing
  QElapsedTimer clock;
  clock.start();
  // processEvents delivers the queued completion lambdas, which clear the busy flags and chain
  // processing into the re-read.
  while ((form.logRuns().creating() || form.logRuns().reading()) && clock.elapsed() < 30000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);

  ASSERT_FALSE(form.logRuns().creating() || form.logRuns().reading());
  EXPECT_TRUE(form.findChild<QAction*>("N27")->isEnabled());
  EXPECT_EQ(form.logRuns().database().logData.size(), 2u);  // October and November
  EXPECT_EQ(form.logRuns().database().totalVisitors, 2);
  // The re-read sets the caption from the site name.
  EXPECT_EQ(form.windowTitle().toStdString(), "Vondrel: example.com");
}

}  // namespace
}  // namespace vondrel::app
