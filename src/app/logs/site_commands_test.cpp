/*
 * Drives the main window through a first start with no sites. The start-up step opens the site
 * dialog, which gets a name and Ok. A second site is then added through the NewDomen1 action and
 * deleted through DeleteAccount1 after its message box is confirmed. After each step the test
 * waits until log reading and processing stop. It then checks currentSite and the names in the
 * site strip, and after the first step the strip entry marked current. Dialogs opened by actions
 * are answered from zero-delay single-shot timers, which fire once the modal dialog's event loop
 * is running.
 */
#include "app/logs/site_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/common/qt_test_application.h"
#include "app/common/qt_ui.h"
#include "app/logs/site_dialog.h"
#include "core/file_ops.h"
#include "testing/temp_dir.h"

namespace vondrel::app {
namespace {

class SiteCommandsTest : public MainWindowTest {
 protected:
  static TAddAccount* SiteDialog() { return OpenDialog<TAddAccount>(); }
  static void NameAndOk(TAddAccount* d, const char* name) {
    ASSERT_NE(d, nullptr);
    d->findChild<QLineEdit*>("Name")->setText(name);
    d->findChild<QPushButton*>("Ok")->click();
  }
  // Lets the re-read of the new current site finish.
  static void Settle(TForm1& form) {
    // Already queued events are handled before the polling starts.
    QApplication::processEvents();
    WaitFor([&] { return !form.logRuns().reading() && !form.logRuns().creating(); }, 20000);
  }
  std::vector<std::string> StripNames(TForm1& form) {
    std::vector<std::string> names;
    for (const views::THeadEntry& e : form.engine().siteStrip.entries) names.push_back(e.name);
    return names;
  }
};

TEST_F(SiteCommandsTest, FirstStartAsksForASiteThenSitesAreCreatedAndDeleted) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();  // start-up step 1: no site, the site dialog opens
  NameAndOk(SiteDialog(), "first.com");
  Settle(form);
  core::Workspace& ws = form.workspace();
  EXPECT_EQ(ws.currentSite, 0);
  EXPECT_EQ(StripNames(form), std::vector<std::string>{"first.com"});
  EXPECT_EQ(form.engine().currentSiteEntry, 0);

  QTimer::singleShot(0, [] { NameAndOk(SiteDialog(), "second.com"); });
  form.findChild<QAction*>("NewDomen1")->trigger();
  Settle(form);
  EXPECT_EQ(ws.currentSite, 1);
  EXPECT_EQ(StripNames(form), (std::vector<std::string>{"first.com", "second.com"}));

  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Do you want to delete the account second.com?");
    box->button(QMessageBox::Yes)->click();
  });
  form.findChild<QAction*>("DeleteAccount1")->trigger();
  Settle(form);
  EXPECT_EQ(ws.currentSite, 0);
  // The deleted site keeps its slot in the table with an empty name, while the strip leaves it
  // out.
  EXPECT_TRUE(ws.data.sites[1].name.empty());
  EXPECT_EQ(StripNames(form), std::vector<std::string>{"first.com"});
  form.close();
}

}  // namespace
}  // namespace vondrel::app
