/*
 * Tests the note dialog and the main window's log view. The note test checks the address choices
 * TNoteAdd offers for an IP with a cookie and for a host only, that OK needs a text, and what
 * Apply records. The window test processes a four-hit log from three addresses and clicks the
 * first visitor to show its hits below the list. It then opens that visitor's right-press menu and
 * applies the two-octet IP filter, which leaves two visitors. WaitFor turns the event loop until a
 * condition holds or 30 seconds pass.
 */
#include "app/log_view_shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/note_dialog.h"
#include "app/qt_ui.h"
#include "core/file_ops.h"
#include "logs/site_ops.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

// Returns on timeout without failing. The assertions after it fail instead.
template <typename Done>
void WaitFor(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(NoteDialog, OkOnlyWithATextAndTheChosenAddressParts) {
  store::TNote visitor;
  visitor.ip = {212, 107, 1, 2};
  visitor.cookie = "ck";
  TNoteAdd d(visitor);
  // An address with a cookie gives three choices, and choice 2 keeps the first two octets.
  ASSERT_EQ(d.choices().size(), 3u);
  EXPECT_EQ(d.choiceButton(2)->text().toStdString(), "212.107.---.---");
  EXPECT_TRUE(d.choiceButton(0)->isChecked());
  EXPECT_EQ(d.cookieEdit()->text().toStdString(), "ck");
  // OK stays disabled until the note has a text.
  EXPECT_FALSE(d.okButton()->isEnabled());
  d.textEdit()->setText("regular");
  EXPECT_TRUE(d.okButton()->isEnabled());
  d.choiceButton(2)->setChecked(true);
  std::vector<store::TNote> notes;
  EXPECT_EQ(d.Apply(notes, -1, 42), 0);
  ASSERT_EQ(notes.size(), 1u);
  // The note's parts value is the index of the chosen button, 2 here.
  EXPECT_EQ(notes[0].parts, 2);
  EXPECT_EQ(notes[0].text, "regular");
  EXPECT_EQ(notes[0].day, 42);

  store::TNote hostOnly;
  hostOnly.host = "proxy.example.net";
  TNoteAdd h(hostOnly);
  // With only a host there is a single choice, showing the host name.
  ASSERT_EQ(h.choices().size(), 1u);
  EXPECT_EQ(h.choiceButton(0)->text().toStdString(), "proxy.example.net");
}

class LogViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (dir.path() + "config").c_str(), 1);
    env.programFolder = dir.path() + "prog/";
    env.systemTempFolder = dir.path() + "tmp/";
    core::MakeFolders(env.programFolder, 0700);
    core::MakeFolders(env.systemTempFolder, 0700);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  // The page row of the first visitor, -1 when none is shown.
  static int FirstVisitorRow(const views::ViewEngine& e) {
    // Rows with itemNumber 1 or more count as visitors, and other rows, such as day headings, are
    // skipped.
    for (int i = 0; i < e.page.used; ++i)
      if (e.page.rows[i].itemNumber >= 1) return i;
    return -1;
  }

  testing::TempDir dir;
  core::ProgramEnvironment env;
  QtUi ui;
};

TEST_F(LogViewWindowTest, VisitorsShowTheirDetailsMenuAndFilter) {
  const std::string log = dir.file("access.log");
  testing::WriteAll(log,
                    "10.0.0.1 - - [25/Oct/2015:10:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.1 - - [25/Oct/2015:10:00:05 +0100] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"\n"
                    "10.0.0.2 - - [25/Oct/2015:11:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n"
                    "10.1.0.3 - - [26/Oct/2015:08:00:00 +0100] \"GET / HTTP/1.1\" 200 512 \"-\" \"Mozilla/5.0\"\n");
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  core::Workspace& ws = form.workspace();
  // Lets start-up command 1 finish before the site exists.
  WaitFor([&] { return ws.pendingCommand != 1; });
  const int site = logs::AddSite(ws.data, "example.com");
  ws.currentSite = site;
  ASSERT_EQ(logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {log}), 1);
  form.logRuns().N27Click();
  // Waits for processing, the chained re-read and the command 2 it runs.
  WaitFor([&] { return !form.logRuns().creating() && !form.logRuns().reading() && ws.pendingCommand != 2; });
  // One more pass delivers whatever those steps queued.
  QApplication::processEvents();

  views::ViewEngine& e = form.engine();
  ASSERT_EQ(e.currentMode, views::kModeLog);
  const int row = FirstVisitorRow(e);
  ASSERT_GE(row, 0);
  EXPECT_EQ(e.page.rows[row].cells[0].text, "10.0.0.1");
  // The visitor is preceded by its day heading, so row is at least 1 here.
  EXPECT_EQ(e.page.rows[row - 1].rowKind, views::kRowDayHeading);

  // A click on the visitor shows its hits below the list.
  e.MouseDown(views::MouseButton::Left, {}, 10, row * views::kRowHeight + 5);
  e.MouseUp(views::MouseButton::Left, {}, 10, row * views::kRowHeight + 5);
  const int pane = e.modes[views::kModeLog].listRows;
  ASSERT_GT(e.page.used, pane + 2);
  EXPECT_EQ(e.page.rows[pane].cells[0].text, "Detailed Log:");
  EXPECT_EQ(e.page.rows[pane + 1].cells[4].text, "GET / HTTP/1.1");
  EXPECT_EQ(e.page.rows[pane + 2].cells[4].text, "GET /a.html HTTP/1.1");

  // The right press offers the note and the address filters.
  views::ListInteraction& rows = form.rowInteraction();
  // showMenu is replaced with a no-op so the right press builds rows.menu without opening a popup.
  rows.hooks.showMenu = [](const views::RowMenu&, int, int) {};
  e.MouseDown(views::MouseButton::Right, {}, 10, row * views::kRowHeight + 5);
  e.MouseUp(views::MouseButton::Right, {}, 10, row * views::kRowHeight + 5);
  std::vector<std::string> captions;
  for (const views::MenuEntry& m : rows.menu) captions.push_back(m.caption);
  // The menu offers IP filters on two, three and four octets of the visitor's address.
  for (const char* want : {"Add Note", "IP filter 10.0", "IP filter 10.0.0", "IP filter 10.0.0.1", "WHOIS: RIPE"})
    EXPECT_NE(std::find(captions.begin(), captions.end(), want), captions.end()) << want;

  // "IP filter 10.0" filters the two visitors of 10.0.x.x.
  const auto it = std::find_if(rows.menu.begin(), rows.menu.end(),
                               [](const views::MenuEntry& m) { return m.caption == "IP filter 10.0"; });
  ASSERT_NE(it, rows.menu.end());
  // Clicking the entry starts the filter thread that WaitFor then waits on.
  rows.MenuButtonClick(e, *it);
  WaitFor([&] { return !form.logView().filterThread().busy() && ws.pendingCommand != 2; });
  QApplication::processEvents();
  EXPECT_TRUE(e.logFilterResult);
  // The filter result opens on the last tab of the log strip.
  EXPECT_EQ(e.modes[views::kModeLog].currentTab, static_cast<int>(e.logStrip.entries.size()) - 1);
  ASSERT_EQ(form.logView().view().filter().size(), 2u);
  int shown = 0;
  // Only the list pane is counted, so the detail rows below it do not add visitors.
  for (int i = 0; i < e.modes[views::kModeLog].listRows; ++i)
    if (e.page.rows[i].itemNumber >= 1) ++shown;
  EXPECT_EQ(shown, 2);
  form.close();
}

}  // namespace
}  // namespace vondrel::app
